list(APPEND ZARVEL_FORMS_SOURCES
  src/graphs/FUNZIONI.cpp
  src/graphs/FUNZIONI.h
)
