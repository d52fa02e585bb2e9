list(APPEND ZARVEL_MODEL_SOURCES
  src/report/PaginaStampaLayout.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/report/Stampante.cpp
)
