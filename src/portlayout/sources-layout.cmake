list(APPEND ZARVEL_MODEL_SOURCES
  src/portlayout/SchemaConfigurazione.cpp
  src/portlayout/DistanzeRegole.cpp
  src/portlayout/SviluppoDisegno.cpp
)
