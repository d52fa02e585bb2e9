list(APPEND ZARVEL_MODEL_SOURCES
  src/ports/LarghezzeLuci.cpp
)
list(APPEND ZARVEL_MODEL_SOURCES
  src/ports/AltezzeLuci.cpp
  src/ports/ValoriLuci.cpp
  src/ports/AreeLuci.cpp
  src/ports/AreeSagoma.cpp
)
