list(APPEND ZARVEL_FORMS_SOURCES
  src/graphs/CURVE.cpp
  src/graphs/CURVE.h
  src/graphs/LETTORE.cpp
  src/graphs/LETTORE.h
)
