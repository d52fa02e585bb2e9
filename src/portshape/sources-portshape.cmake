list(APPEND ZARVEL_MODEL_SOURCES
  src/portshape/AnteprimaForma.cpp
  src/portshape/ProgettoLuce.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/portshape/AREE_MENULUCI.cpp
  src/portshape/AREE_MENULUCI.h
)
