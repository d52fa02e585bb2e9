# Language file: the English source under lang/ compiled into the scrambled file
# beside the program (the tool lands there too, like every tool of the build). The
# tool shares the scrambling key code with the program.
add_executable(lngc ${CMAKE_CURRENT_LIST_DIR}/lngc.cpp)
target_link_libraries(lngc PRIVATE zarvel_model)

file(GLOB zarvel_lang_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/lang/*.txt)
set(ZARVEL_LANGUAGE_FILE ${ZARVEL_PROGRAM_DIR}/${PROJECT_NAME}.lng)
add_custom_command(
  OUTPUT ${ZARVEL_LANGUAGE_FILE}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:lngc> ${CMAKE_CURRENT_LIST_DIR}/lang ${ZARVEL_LANGUAGE_FILE}
  DEPENDS lngc ${zarvel_lang_sources}
  COMMENT "Compiling the language file ${PROJECT_NAME}.lng"
  VERBATIM)
add_custom_target(zarvel_language_file DEPENDS ${ZARVEL_LANGUAGE_FILE})
add_dependencies(zarvel_data zarvel_language_file)
