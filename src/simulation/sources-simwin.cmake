list(APPEND ZARVEL_MODEL_SOURCES
  src/simulation/PannelloLamelle.cpp
  src/simulation/StampaDiagramma.cpp
)
