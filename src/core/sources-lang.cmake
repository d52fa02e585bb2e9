list(APPEND ZARVEL_MODEL_SOURCES
  src/core/DECODWIN.cpp
  src/core/LOADTXT2.cpp
  src/core/Percorsi.cpp
)
