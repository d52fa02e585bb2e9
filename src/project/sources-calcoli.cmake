list(APPEND ZARVEL_MODEL_SOURCES
  src/project/Calcoli.cpp
  src/project/CalcoliCinematica.cpp
  src/project/ValoriProva.cpp
)
