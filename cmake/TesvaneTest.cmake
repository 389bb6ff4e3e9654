# tesvane_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [TIMEOUT s] [LABELS label ...])
# Builds one Qt Test executable under build/tests and registers it with CTest.
# Every test runs offscreen so widget tests work without a display.
# Labels pick parts of the suite: "gui" opens windows, "server" starts a
# PostgreSQL server, "slow" takes long (ctest -L gui, ctest -LE slow).
function(tesvane_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESVANE_BUILD_DIR=${CMAKE_BINARY_DIR};TESVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# The outside programs the tests read results with. Missing ones stop the
# configuration here rather than failing tests one by one later.
function(tesvane_require_test_program variable program package)
  find_program(${variable} ${program})
  if(NOT ${variable})
    message(FATAL_ERROR "The tests need ${program}: install the Debian package ${package} "
      "(sh scripts/install-deps.sh), or configure with -DBUILD_TESTING=OFF.")
  endif()
endfunction()
