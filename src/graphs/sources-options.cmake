list(APPEND ZARVEL_MODEL_SOURCES
  src/graphs/FunzioniGrafici.cpp
)
set_source_files_properties(src/graphs/FunzioniGrafici.cpp PROPERTIES COMPILE_OPTIONS "-ffp-contract=off")
