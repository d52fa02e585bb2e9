list(APPEND ZARVEL_FORMS_SOURCES
  src/entry/PaginaDati.cpp
  src/entry/FRMINS_MANOV.cpp
  src/entry/FRMINS_SCARICO.cpp
  src/entry/FRMINS_COMBUSTIONE.cpp
  src/entry/FRMINS_LAMELLE.cpp
  src/entry/FRMINS_ALIMENTAZIONE.cpp
  src/entry/PagineDati.cpp
)
