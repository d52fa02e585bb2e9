list(APPEND ZARVEL_MODEL_SOURCES
  src/shell/Avvio.cpp
  src/shell/ControlloProva.cpp
  src/shell/GeneraleLogo.cpp
  src/shell/GeneraleProgrammi.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/shell/ABOUT_BOX.cpp
  src/shell/Artwork.cpp
  src/shell/CollegamentiStampa.cpp
  src/shell/AvvioForm.cpp
  src/shell/AvvioIstanza.cpp
  src/shell/FRMLOGO.cpp
  src/shell/FRMMENU.cpp
)
