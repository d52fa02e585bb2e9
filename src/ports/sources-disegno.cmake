list(APPEND ZARVEL_MODEL_SOURCES
  src/ports/Disegno.cpp
  src/ports/DisegnoLuci.cpp
  src/ports/SagomaLuce.cpp
)
list(APPEND ZARVEL_MODEL_SOURCES
  src/ports/AreeSagomaMisura.cpp
)
