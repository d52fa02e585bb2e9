# Boundary table of the pipe ends, computed by prestgen into the program folder.
add_executable(prestgen ${CMAKE_CURRENT_SOURCE_DIR}/prestgen.cpp)
target_include_directories(prestgen PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(prestgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_custom_command(OUTPUT ${ZARVEL_PROGRAM_DIR}/prest.ini
  COMMAND prestgen ${ZARVEL_PROGRAM_DIR}/prest.ini
  DEPENDS prestgen
  COMMENT "Computing the boundary table prest.ini")
add_custom_target(zarvel_prest DEPENDS ${ZARVEL_PROGRAM_DIR}/prest.ini)
add_dependencies(zarvel_data zarvel_prest)
