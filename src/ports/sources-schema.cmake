list(APPEND ZARVEL_MODEL_SOURCES
  src/ports/DisegnoSchemaScarico.cpp
)
