list(APPEND ZARVEL_FORMS_SOURCES
  src/tables/AREE_TABALTEZZE.cpp
  src/tables/FRMTAB.cpp
  src/tables/GrigliaFlex.cpp
  src/tables/StampaGriglia.cpp
  src/tables/TabelleVie.cpp
)
