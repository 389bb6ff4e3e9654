# tesvane_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [TIMEOUT s] [LABELS label ...]
#                  [SCREEN name])
# Builds one Qt Test executable under build/tests and registers it with CTest.
# Every test runs offscreen so widget tests work without a display, on the
# screen tests/support/screens/<SCREEN>.json describes (a 1600 x 1000
# desktop unless told; the offscreen platform's own is 800 x 800).
# Labels pick parts of the suite: "gui" opens windows, "server" starts a
# PostgreSQL server, "slow" takes long (ctest -L gui, ctest -LE slow).
function(tesvane_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;SCREEN" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tesvane_register_test(${T_NAME} ${T_NAME} "${T_SCREEN}" "${T_TIMEOUT}" "${T_LABELS}")
endfunction()

# Registers a test executable built by tesvane_add_test once more, under
# another name, on another screen: tesvane_add_test_run(NAME name TARGET
# target SCREEN screen [LABELS label ...]).
function(tesvane_add_test_run)
  cmake_parse_arguments(T "" "NAME;TARGET;SCREEN;TIMEOUT" "LABELS" ${ARGN})
  tesvane_register_test(${T_NAME} ${T_TARGET} "${T_SCREEN}" "${T_TIMEOUT}" "${T_LABELS}")
endfunction()

function(tesvane_register_test name target screen timeout labels)
  if(NOT screen)
    set(screen desktop-1600x1000)
  endif()
  if(NOT timeout)
    set(timeout 300)
  endif()
  add_test(NAME ${name} COMMAND ${target})
  set(platform "offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/support/screens/${screen}.json")
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${timeout}
    ENVIRONMENT "QT_QPA_PLATFORM=${platform};TESVANE_BUILD_DIR=${CMAKE_BINARY_DIR};TESVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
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
