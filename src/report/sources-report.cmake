list(APPEND ZARVEL_MODEL_SOURCES
  src/report/RigheReport.cpp
)
list(APPEND ZARVEL_MODEL_SOURCES
  src/report/StampaReport.cpp
)
