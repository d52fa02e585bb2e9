list(APPEND ZARVEL_MODEL_SOURCES
  src/report/RigheReport.cpp
)
list(APPEND ZARVEL_MODEL_SOURCES
  src/report/StampaReport.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/report/FRMREPORT.cpp
)
