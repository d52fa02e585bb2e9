list(APPEND ZARVEL_MODEL_SOURCES
  src/report/RigheReport.cpp
)
