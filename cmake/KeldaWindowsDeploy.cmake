# The portable program folder of the Windows build and its zip.
#
#   cmake --build <build> --target deploy
#
# lays out <build>/deploy/kelda/ (kelda.exe, kelda-console.exe, key_java.ini, the Qt and
# QScintilla DLLs, the MinGW runtime, platforms/qwindows.dll, the Windows
# style, Qt's Russian texts in translations/, where the program looks for
# them, a qt.conf that makes the folder Qt's prefix, and the licence texts
# with the notices of Qt, QScintilla and the MinGW runtime) and
# packs it as <build>/deploy/kelda-<version>-win64.zip. Everything
# a pupil's Windows machine needs beside a JDK.
if(NOT WIN32)
  return()
endif()

include(KeldaWindowsRuntime)
kelda_windows_runtime(_kelda_win)

# In the program folder, qt.conf makes the folder Qt's prefix; the program
# itself looks for Qt's Russian texts in translations/ beside it.
set(_kelda_qt_conf "${CMAKE_BINARY_DIR}/deploy-qt.conf")
file(WRITE "${_kelda_qt_conf}" "[Paths]\r\nPrefix = .\r\n")
# kelda.exe run in place in the build folder finds them the same way.
kelda_copy_qt_catalogue(kelda "$<TARGET_FILE_DIR:kelda>" "${_kelda_win_QTBASE_RU}")

if(CMAKE_STRIP)
  set(_kelda_strip "${CMAKE_STRIP}" --strip-unneeded)
else()
  set(_kelda_strip "${CMAKE_COMMAND}" -E true)
endif()

add_custom_target(deploy
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${_kelda_win_DEPLOY_DIR}" "${_kelda_win_DEPLOY_ZIP}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${_kelda_win_DEPLOY_DIR}/platforms" "${_kelda_win_DEPLOY_DIR}/styles"
          "${_kelda_win_DEPLOY_DIR}/translations"
  COMMAND "${CMAKE_COMMAND}" -E copy
          "$<TARGET_FILE:kelda>"
          "$<TARGET_FILE:kelda-console>"
          "${CMAKE_SOURCE_DIR}/resources/key_java.ini"
          "$<TARGET_FILE:Qt6::Core>" "$<TARGET_FILE:Qt6::Gui>" "$<TARGET_FILE:Qt6::Widgets>"
          "$<TARGET_FILE:Qt6::PrintSupport>"
          "${_kelda_win_QSCINTILLA_DLL}"
          ${_kelda_win_MINGW_DLLS}
          "${_kelda_win_DEPLOY_DIR}/"
  COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>" "${_kelda_win_DEPLOY_DIR}/platforms/"
  COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>" "${_kelda_win_DEPLOY_DIR}/styles/"
  COMMAND "${CMAKE_COMMAND}" -E copy "${_kelda_win_QTBASE_RU}" "${_kelda_win_DEPLOY_DIR}/translations/"
  COMMAND "${CMAKE_COMMAND}" -E copy "${_kelda_qt_conf}" "${_kelda_win_DEPLOY_DIR}/qt.conf"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/LICENSE" "${_kelda_win_DEPLOY_DIR}/LICENSE.txt"
  COMMAND "${CMAKE_COMMAND}" -E copy
          "${CMAKE_SOURCE_DIR}/resources/notices/third-party-notices.txt"
          "${CMAKE_SOURCE_DIR}/resources/notices/mingw-runtime-notice.txt"
          "${CMAKE_SOURCE_DIR}/resources/notices/LGPL-3.txt"
          "${_kelda_win_DEPLOY_DIR}/"
  # Debian's MinGW runtime carries its symbols; a pupil's machine needs none.
  COMMAND ${_kelda_strip} "${_kelda_win_DEPLOY_DIR}/kelda.exe" "${_kelda_win_DEPLOY_DIR}/kelda-console.exe"
          "${_kelda_win_DEPLOY_DIR}/libstdc++-6.dll"
          "${_kelda_win_DEPLOY_DIR}/libgcc_s_seh-1.dll" "${_kelda_win_DEPLOY_DIR}/libwinpthread-1.dll"
  COMMAND "${CMAKE_COMMAND}" -E chdir "${CMAKE_BINARY_DIR}/deploy"
          "${CMAKE_COMMAND}" -E tar cf "${_kelda_win_DEPLOY_ZIP}" --format=zip kelda
  DEPENDS kelda kelda-console
  COMMENT "Laying out ${_kelda_win_DEPLOY_DIR} and packing ${_kelda_win_DEPLOY_ZIP}"
  VERBATIM)
