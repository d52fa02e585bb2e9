list(APPEND ZARVEL_MODEL_SOURCES
  src/core/GeneraleFinestre.cpp
  src/core/PrestValori.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/core/GeneraleFinestreForm.cpp
)
