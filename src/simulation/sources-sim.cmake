list(APPEND ZARVEL_MODEL_SOURCES
  src/simulation/PrestStato.cpp
  src/simulation/PrestTabella.cpp
  src/simulation/PrestCondotti.cpp
  src/simulation/PrestVolumi.cpp
  src/simulation/PrestFlussi.cpp
  src/simulation/PrestLamelle.cpp
  src/simulation/PrestLuci.cpp
  src/simulation/PrestSimulazione.cpp
)
