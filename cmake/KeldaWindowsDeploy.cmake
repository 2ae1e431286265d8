# The portable program folder of the Windows build and its zip.
#
#   cmake --build <build> --target deploy
#
# lays out <build>/deploy/kelda/ (kelda.exe, key_java.ini, the Qt and
# QScintilla DLLs, the MinGW runtime, platforms/qwindows.dll, the Windows
# style, and Qt's Russian texts with the qt.conf that points Qt at them) and
# packs it as <build>/deploy/kelda-<version>-win64.zip. Everything
# a pupil's Windows machine needs beside a JDK.
if(NOT WIN32)
  return()
endif()

# The MinGW runtime DLLs, from where the compiler itself finds them.
set(KELDA_MINGW_RUNTIME "")
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "The MinGW runtime ${dll} was not found by ${CMAKE_CXX_COMPILER}")
  endif()
  get_filename_component(found "${found}" REALPATH)
  list(APPEND KELDA_MINGW_RUNTIME "${found}")
endforeach()

# QScintilla's DLL lies in the prefix's bin/ beside its import library's lib/.
get_filename_component(_kelda_qsci_lib_dir "${QScintilla_LIBRARY}" DIRECTORY)
get_filename_component(KELDA_QSCINTILLA_DLL "${_kelda_qsci_lib_dir}/../bin/libqscintilla2_qt6.dll" ABSOLUTE)
if(NOT EXISTS "${KELDA_QSCINTILLA_DLL}")
  message(FATAL_ERROR "QScintilla's DLL is not at ${KELDA_QSCINTILLA_DLL}")
endif()

# The DLL folders a Windows program of this build needs, for runs in place
# (tests under Wine): Qt's and QScintilla's, and the MinGW runtime's.
set(KELDA_RUNTIME_DIRS "")
foreach(file IN LISTS KELDA_MINGW_RUNTIME KELDA_QSCINTILLA_DLL)
  get_filename_component(dir "${file}" DIRECTORY)
  list(APPEND KELDA_RUNTIME_DIRS "${dir}")
endforeach()
get_target_property(_kelda_qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(_kelda_qtcore_dll)
  get_filename_component(dir "${_kelda_qtcore_dll}" DIRECTORY)
  list(APPEND KELDA_RUNTIME_DIRS "${dir}")
endif()
list(REMOVE_DUPLICATES KELDA_RUNTIME_DIRS)
get_target_property(_kelda_offscreen Qt6::QOffscreenIntegrationPlugin IMPORTED_LOCATION_RELEASE)
get_filename_component(KELDA_QT_PLUGIN_DIR "${_kelda_offscreen}/../.." ABSOLUTE)

# Qt's own texts in Russian: Debian's catalogue fits the Windows Qt of the
# same version. In the program folder, qt.conf makes the folder Qt's prefix,
# so Qt finds it under translations/.
find_file(KELDA_QTBASE_RU qtbase_ru.qm PATHS /usr/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KELDA_QTBASE_RU)
  message(FATAL_ERROR "Qt's Russian catalogue qtbase_ru.qm was not found (Debian: qt6-translations-l10n)")
endif()
set(KELDA_QT_CONF "${CMAKE_BINARY_DIR}/deploy-qt.conf")
file(WRITE "${KELDA_QT_CONF}" "[Paths]\r\nPrefix = .\r\n")
# Test programs run in place find Qt's prefix beside the Qt DLLs: the
# catalogue goes there too, when that prefix can take it.
get_filename_component(_kelda_qt_translations "${KELDA_QT_PLUGIN_DIR}/../translations" ABSOLUTE)
if(NOT EXISTS "${_kelda_qt_translations}/qtbase_ru.qm")
  file(COPY "${KELDA_QTBASE_RU}" DESTINATION "${_kelda_qt_translations}")
endif()

set(KELDA_DEPLOY_DIR "${CMAKE_BINARY_DIR}/deploy/kelda")
set(KELDA_DEPLOY_ZIP "${CMAKE_BINARY_DIR}/deploy/kelda-${PROJECT_VERSION}-win64.zip")
if(CMAKE_STRIP)
  set(_kelda_strip "${CMAKE_STRIP}" --strip-unneeded)
else()
  set(_kelda_strip "${CMAKE_COMMAND}" -E true)
endif()

add_custom_target(deploy
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${KELDA_DEPLOY_DIR}" "${KELDA_DEPLOY_ZIP}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${KELDA_DEPLOY_DIR}/platforms" "${KELDA_DEPLOY_DIR}/styles"
          "${KELDA_DEPLOY_DIR}/translations"
  COMMAND "${CMAKE_COMMAND}" -E copy
          "$<TARGET_FILE:kelda>"
          "${CMAKE_SOURCE_DIR}/resources/key_java.ini"
          "$<TARGET_FILE:Qt6::Core>" "$<TARGET_FILE:Qt6::Gui>" "$<TARGET_FILE:Qt6::Widgets>"
          "$<TARGET_FILE:Qt6::PrintSupport>"
          "${KELDA_QSCINTILLA_DLL}"
          ${KELDA_MINGW_RUNTIME}
          "${KELDA_DEPLOY_DIR}/"
  COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>" "${KELDA_DEPLOY_DIR}/platforms/"
  COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>" "${KELDA_DEPLOY_DIR}/styles/"
  COMMAND "${CMAKE_COMMAND}" -E copy "${KELDA_QTBASE_RU}" "${KELDA_DEPLOY_DIR}/translations/"
  COMMAND "${CMAKE_COMMAND}" -E copy "${KELDA_QT_CONF}" "${KELDA_DEPLOY_DIR}/qt.conf"
  # Debian's MinGW runtime carries its symbols; a pupil's machine needs none.
  COMMAND ${_kelda_strip} "${KELDA_DEPLOY_DIR}/kelda.exe" "${KELDA_DEPLOY_DIR}/libstdc++-6.dll"
          "${KELDA_DEPLOY_DIR}/libgcc_s_seh-1.dll" "${KELDA_DEPLOY_DIR}/libwinpthread-1.dll"
  COMMAND "${CMAKE_COMMAND}" -E chdir "${CMAKE_BINARY_DIR}/deploy"
          "${CMAKE_COMMAND}" -E tar cf "${KELDA_DEPLOY_ZIP}" --format=zip kelda
  DEPENDS kelda
  COMMENT "Laying out ${KELDA_DEPLOY_DIR} and packing ${KELDA_DEPLOY_ZIP}"
  VERBATIM)
