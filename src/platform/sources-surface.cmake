list(APPEND ZARVEL_MODEL_SOURCES
  src/platform/Surface.cpp
  src/platform/SurfaceImage.cpp
  src/platform/SpanFill.cpp
  src/platform/SurfaceRecording.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/platform/SurfacePrinter.cpp
  src/platform/SurfacePicture.cpp
  src/platform/SurfacePicture.h
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/platform/FormsKit.cpp
  src/platform/ControlliNome.cpp
  src/platform/ChiaviAccesso.cpp
  src/platform/OrdineTab.cpp
  src/platform/StileProgramma.cpp
)
