list(APPEND ZARVEL_MODEL_SOURCES
  src/platform/VbFormat.cpp
  src/platform/VbVal.cpp
  src/platform/Rounding.cpp
  src/platform/Text.cpp
  src/platform/Path.cpp
  src/platform/Avanzi.cpp
  src/platform/BinaryIO.cpp
  src/platform/Settings.cpp
  src/platform/SettingsIni.cpp
  src/platform/Signals.cpp
  src/platform/MessageService.cpp
  src/platform/Rnd.cpp
  src/platform/Colori.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/platform/WidgetMessageService.cpp
)
