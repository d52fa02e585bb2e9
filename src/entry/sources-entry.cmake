list(APPEND ZARVEL_MODEL_SOURCES
  src/entry/RegoleDati.cpp
  src/entry/PercorsoDati.cpp
)
