list(APPEND ZARVEL_MODEL_SOURCES
  src/core/GeneraleUnita.cpp
  src/core/GeneraleNumeri.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/core/FiltroNumerico.cpp
)
