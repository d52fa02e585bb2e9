list(APPEND ZARVEL_MODEL_SOURCES
  src/simulation/PrestTabella.cpp
  src/simulation/PrestValori.cpp
  src/simulation/PrestCondotti.cpp
  src/simulation/PrestVolumi.cpp
  src/simulation/PrestFlussi.cpp
)
