list(APPEND ZARVEL_FORMS_SOURCES
  src/portlayout/AREE_SAGOMA.cpp
  src/portlayout/AREE_SAGOMA.h
)
