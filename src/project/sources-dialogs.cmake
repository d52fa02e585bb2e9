list(APPEND ZARVEL_MODEL_SOURCES
  src/project/AbilitaMenu.cpp
  src/project/CommonDialog.cpp
  src/project/ProveNonSalvate.cpp
  src/project/Titoli.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/project/CommonDialogForm.cpp
  src/project/FCD.cpp
  src/project/TitoliForm.cpp
)
