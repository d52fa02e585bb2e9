list(APPEND ZARVEL_MODEL_SOURCES
  src/project/AzzeraProve.cpp
  src/project/AzzeraStato.cpp
  src/project/Caricatori.cpp
  src/project/ConfigurazioneLuci.cpp
  src/project/ImportaVersionePrecedente.cpp
  src/project/OptionsFile.cpp
  src/project/PathHelpers.cpp
  src/project/ProjectFile.cpp
  src/project/RecentFiles.cpp
  src/project/ValoriRifiutati.cpp
)
