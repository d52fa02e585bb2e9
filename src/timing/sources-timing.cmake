list(APPEND ZARVEL_MODEL_SOURCES
  src/timing/DiagrammaDistribuzione.cpp
)
