list(APPEND ZARVEL_MODEL_SOURCES
  src/ports/Disegno.cpp
  src/ports/DisegnoLuci.cpp
)
list(APPEND ZARVEL_MODEL_SOURCES
  src/ports/AreeSagomaMisura.cpp
)
