# The tests of a Windows cross build run under Wine: included at the end of
# tests/CMakeLists.txt, it hands every test program to wine64 through one Wine
# session (its own X display and WINEPREFIX, started and stopped by the
# fixtures wine_start and wine_stop), and adds the smoke test of the real
# program folder. Outside a Windows cross build it does nothing.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING))
  return()
endif()
include(KeldaWindowsRuntime)
kelda_windows_runtime(_kelda_win)

# The test programs look for Qt's Russian texts beside them, as the program does.
add_custom_target(kelda_test_qt_catalogue ALL)
kelda_copy_qt_catalogue(kelda_test_qt_catalogue "${CMAKE_CURRENT_BINARY_DIR}" "${_kelda_win_QTBASE_RU}")

find_program(KELDA_WINE_LOADER NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(KELDA_WINE_LOADER NAMES wine64)
if(NOT KELDA_WINE_LOADER)
  message(WARNING "wine64 not found: the Windows tests are built but not registered")
  return()
endif()

set(_kelda_wine_dir "${CMAKE_SOURCE_DIR}/tests/wine")
set(_kelda_wine_state "${CMAKE_BINARY_DIR}/wine-session")

# Windows-style folder lists, as Wine wants them in WINEPATH.
function(_kelda_windows_paths out)
  set(result "")
  foreach(path IN LISTS ARGN)
    string(REPLACE "/" "\\" path "Z:${path}")
    list(APPEND result "${path}")
  endforeach()
  string(REPLACE ";" "\\;" result "${result}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()
_kelda_windows_paths(_kelda_winepath ${_kelda_win_DLL_DIRS})
_kelda_windows_paths(_kelda_plugin_path "${_kelda_win_QT_PLUGIN_DIR}")

add_test(NAME wine_start COMMAND sh "${_kelda_wine_dir}/wine_session.sh" start "${_kelda_wine_state}")
add_test(NAME wine_stop COMMAND sh "${_kelda_wine_dir}/wine_session.sh" stop "${_kelda_wine_state}")
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300
  ENVIRONMENT "WINE_LOADER=${KELDA_WINE_LOADER}")
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 120
  ENVIRONMENT "WINE_LOADER=${KELDA_WINE_LOADER}")

# The end-to-end tests that drive a real JDK have none here (in CI they fail
# without one); the process runner's runs against the stand-in tool instead.
set(_kelda_needs_jdk e2e_compile_run e2e_jar_build e2e_template_programs e2e_javac_explanations
    e2e_crash_explanations e2e_javac_archive)

get_property(_kelda_tests DIRECTORY PROPERTY TESTS)
foreach(test IN LISTS _kelda_tests)
  if(NOT TARGET ${test} OR test MATCHES "^wine_")
    continue()
  endif()
  set_property(TARGET ${test} PROPERTY CROSSCOMPILING_EMULATOR
    sh "${_kelda_wine_dir}/wine_session.sh" run "${_kelda_wine_state}")
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
    "WINE_LOADER=${KELDA_WINE_LOADER}"
    "KELDA_WINEPATH=${_kelda_winepath}"
    "KELDA_QT_PLUGIN_PATH=${_kelda_plugin_path}"
    "KELDA_TEST_STANDIN=Z:$<TARGET_FILE:kelda_standin_tool>")
  if(test IN_LIST _kelda_needs_jdk)
    set_property(TEST ${test} PROPERTY DISABLED TRUE)
  endif()
endforeach()

# A stand-in for the JDK's tools: logs how it was started (tests/wine/standin_tool.cpp).
add_executable(kelda_standin_tool "${_kelda_wine_dir}/standin_tool.cpp")
target_link_options(kelda_standin_tool PRIVATE -static)

# The real program folder (the deploy target) under Wine, on its own display.
add_test(NAME wine_deploy
  COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target deploy)
set_tests_properties(wine_deploy PROPERTIES FIXTURES_SETUP deployed TIMEOUT 600)
add_test(NAME wine_smoke
  COMMAND sh "${_kelda_wine_dir}/smoke_test.sh" "${_kelda_win_DEPLOY_DIR}" "$<TARGET_FILE:kelda_standin_tool>"
          "${CMAKE_BINARY_DIR}/wine-smoke")
set_tests_properties(wine_smoke PROPERTIES FIXTURES_REQUIRED deployed TIMEOUT 600
  ENVIRONMENT "WINE_LOADER=${KELDA_WINE_LOADER}")
