# User manual: the HTML source under manual/ laid out as an A4 PDF beside the program,
# where the Help command opens it.
add_executable(manualgen ${CMAKE_CURRENT_LIST_DIR}/manualgen.cpp)
target_link_libraries(manualgen PRIVATE Qt6::Gui)
target_include_directories(manualgen PRIVATE ${CMAKE_SOURCE_DIR}/src)

set(ZARVEL_MANUAL ${ZARVEL_PROGRAM_DIR}/${PROJECT_NAME}.Pdf)
add_custom_command(
  OUTPUT ${ZARVEL_MANUAL}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:manualgen> ${CMAKE_CURRENT_LIST_DIR}/manual/manual.html ${ZARVEL_MANUAL}
          ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
  DEPENDS manualgen ${CMAKE_CURRENT_LIST_DIR}/manual/manual.html
  COMMENT "Laying out the user manual ${PROJECT_NAME}.Pdf"
  VERBATIM)
add_custom_target(zarvel_manual DEPENDS ${ZARVEL_MANUAL})
add_dependencies(zarvel_data zarvel_manual)
