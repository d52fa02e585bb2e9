list(APPEND ZARVEL_MODEL_SOURCES
  src/core/Avvio.cpp
  src/core/CommonDialog.cpp
  src/core/GeneraleFinestre.cpp
  src/core/GeneraleLogo.cpp
  src/core/GeneraleProgrammi.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/core/ABOUT_BOX.cpp
  src/core/Artwork.cpp
  src/core/AvvioForm.cpp
  src/core/CommonDialogForm.cpp
  src/core/FCD.cpp
  src/core/AvvioIstanza.cpp
  src/core/FRMLOGO.cpp
  src/core/FRMMENU.cpp
  src/core/GeneraleFinestreForm.cpp
)
