list(APPEND ZARVEL_MODEL_SOURCES
  src/ports/LarghezzeLuci.cpp
)
