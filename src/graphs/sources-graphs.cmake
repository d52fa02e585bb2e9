set(ZARVEL_GRAPHS_MODEL_SOURCES
  src/graphs/AzzeraStatoGrafici.cpp
  src/graphs/GraficiBersaglio.cpp
  src/graphs/GraficiCostruttori.cpp
  src/graphs/GraficiCurve.cpp
  src/graphs/GraficiDisegno.cpp
  src/graphs/GraficiFinestra.cpp
  src/graphs/GraficiScala.cpp
  src/graphs/GraficiStatistiche.cpp
)
list(APPEND ZARVEL_MODEL_SOURCES ${ZARVEL_GRAPHS_MODEL_SOURCES})
# Axis scaling and interpolation round every step to single precision: no fused
# multiply-add may merge two of them.
set_source_files_properties(${ZARVEL_GRAPHS_MODEL_SOURCES} PROPERTIES COMPILE_OPTIONS "-ffp-contract=off")
