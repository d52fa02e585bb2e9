list(APPEND ZARVEL_MODEL_SOURCES
  src/report/GraficoStampato.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/report/StampaGrafico.cpp
  src/report/CartaMinima.cpp
  src/report/PREVIEW.cpp
)
