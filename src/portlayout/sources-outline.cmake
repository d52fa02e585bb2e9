list(APPEND ZARVEL_MODEL_SOURCES
  src/portlayout/EditorContorno.cpp
)
