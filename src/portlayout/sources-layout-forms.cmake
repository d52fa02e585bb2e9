list(APPEND ZARVEL_FORMS_SOURCES
  src/portlayout/AREE_CONFIGURAZIONE_LUCI.cpp
  src/portlayout/AREE_DISPOLUCI.cpp
  src/portlayout/AREE_FRMSVIL.cpp
)
