list(APPEND ZARVEL_MODEL_SOURCES
  src/core/Testo.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/core/CasellaNumerica.cpp
  src/core/SuggerimentiStato.cpp
)
