list(APPEND ZARVEL_MODEL_SOURCES
  src/simulation/PagineSimulazione.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/simulation/PaginaDatiSimulazione.cpp
  src/simulation/PaginaDatiSimulazione.h
  src/simulation/FRMDATISIMULAZIONE.cpp
  src/simulation/FRMDATISIMULAZIONE.h
  src/simulation/FrmDatiTaratura.cpp
  src/simulation/FrmDatiTaratura.h
  src/simulation/CorsaNascosta.cpp
  src/simulation/CorsaNascosta.h
)
list(APPEND ZARVEL_MODEL_SOURCES
  src/simulation/DiagrammaSimulazione.cpp
)
list(APPEND ZARVEL_FORMS_SOURCES
  src/simulation/EsecuzioneSimulazione.h
  src/simulation/FrmPrestazioni.cpp
  src/simulation/FrmPrestazioni.h
)
