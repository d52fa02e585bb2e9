set(ZARVEL_TABLES_MODEL_SOURCES
  src/tables/DatiGriglia.cpp
  src/tables/TabellaGrandezze.cpp
  src/tables/TabellaLuci.cpp
  src/tables/TabelleStato.cpp
)
list(APPEND ZARVEL_MODEL_SOURCES ${ZARVEL_TABLES_MODEL_SOURCES})
# The stepped rows are computed in single precision step by step: no fused multiply-add.
set_source_files_properties(${ZARVEL_TABLES_MODEL_SOURCES} PROPERTIES COMPILE_OPTIONS "-ffp-contract=off")
