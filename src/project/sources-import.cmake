list(APPEND ZARVEL_MODEL_SOURCES
  src/project/VersionePrecedente.cpp
)
