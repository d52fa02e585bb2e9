list(APPEND ZARVEL_MODEL_SOURCES
  src/portshape/AnteprimaForma.cpp
  src/portshape/ProgettoLuce.cpp
)
