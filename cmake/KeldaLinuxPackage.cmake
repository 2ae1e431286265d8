# The Linux packages, both made by CPack from the install rules below:
#
#   cpack --config <build>/CPackConfig.cmake
#
# writes into <build>/packages/
#   kelda_<version>_amd64.deb            the program folder /usr/lib/kelda (kelda,
#       every program that ships beside it, key_java.ini, the third-party
#       notices), the command kelda in /usr/bin (a link into the folder), the
#       menu entry, the icon in the hicolor theme, the manual page, the
#       machine-readable copyright file and changelog; its postrm removes on
#       purge what an admin puts beside the program (jdk.ini, first.java)
#   kelda-<version>-linux-x86_64.tar.gz  the program folder alone, to unpack
#       anywhere, with the licence texts; it needs Debian's Qt 6 and
#       QScintilla libraries.
# The tests run it (the fixture package_build), so the test command makes both.
#
# Included last, so every program of the folder is a target already.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(_kelda_pkg "${CMAKE_BINARY_DIR}/linux-package")
set(_kelda_res "${CMAKE_SOURCE_DIR}/resources/linux")
set(KELDA_PACKAGE_MAINTAINER "The Kelda developers <kelda@kelda-editor.org>")
file(MAKE_DIRECTORY "${_kelda_pkg}")

# The programs of the folder: kelda, and the console program the pupil's
# console runs start through, where the build has it.
set(_kelda_programs kelda)
if(TARGET kelda-console)
  list(APPEND _kelda_programs kelda-console)
endif()

# --- the system install (the Debian package): component "system" ---------------
install(TARGETS ${_kelda_programs} RUNTIME DESTINATION lib/kelda COMPONENT system)
install(FILES "${CMAKE_SOURCE_DIR}/resources/key_java.ini" "${CMAKE_SOURCE_DIR}/resources/notices/third-party-notices.txt"
        DESTINATION lib/kelda COMPONENT system)
# The command on the search path: a relative link, so the program still takes
# its folder from its own path.
file(CREATE_LINK ../lib/kelda/kelda "${_kelda_pkg}/kelda" SYMBOLIC)
install(FILES "${_kelda_pkg}/kelda" DESTINATION bin COMPONENT system)
install(FILES "${_kelda_res}/kelda.desktop" DESTINATION share/applications COMPONENT system)

# The icon, drawn by the program's own icon code.
add_executable(kelda_make_icons tools/make_icons.cpp src/app/tool_icons.cpp)
target_include_directories(kelda_make_icons PRIVATE "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(kelda_make_icons PRIVATE Qt6::Widgets kelda_warnings)
set(_kelda_icon_sizes 16 22 24 32 48 64 128 256)
set(_kelda_icons "${_kelda_pkg}/icons/scalable/apps/kelda.svg")
foreach(size IN LISTS _kelda_icon_sizes)
  list(APPEND _kelda_icons "${_kelda_pkg}/icons/${size}x${size}/apps/kelda.png")
endforeach()
add_custom_command(OUTPUT ${_kelda_icons}
  COMMAND "${CMAKE_COMMAND}" -E env ${KELDA_SANITIZER_ENVIRONMENT}
          "$<TARGET_FILE:kelda_make_icons>" "${_kelda_pkg}/icons"
  DEPENDS kelda_make_icons
  COMMENT "Drawing the program's icon for the desktop"
  VERBATIM)
add_custom_target(kelda_desktop_icons ALL DEPENDS ${_kelda_icons})
install(DIRECTORY "${_kelda_pkg}/icons/" DESTINATION share/icons/hicolor COMPONENT system)

# The manual page and the changelog, compressed as Debian keeps them.
string(TIMESTAMP KELDA_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${_kelda_res}/kelda.1.in" "${_kelda_pkg}/kelda.1" @ONLY)
configure_file("${_kelda_res}/changelog.in" "${_kelda_pkg}/changelog" @ONLY)
foreach(name kelda.1 changelog)
  execute_process(COMMAND gzip -9nc "${_kelda_pkg}/${name}" OUTPUT_FILE "${_kelda_pkg}/${name}.gz"
                  RESULT_VARIABLE _kelda_gzip)
  if(NOT _kelda_gzip EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${_kelda_pkg}/${name}")
  endif()
endforeach()
install(FILES "${_kelda_pkg}/kelda.1.gz" DESTINATION share/man/man1 COMPONENT system)
install(FILES "${_kelda_pkg}/changelog.gz" "${_kelda_res}/copyright" DESTINATION share/doc/kelda COMPONENT system)

# --- the portable folder: component "portable", only for its archive ------------
# The archive holds one folder, named as the archive.
set(KELDA_PORTABLE_NAME "kelda-${PROJECT_VERSION}-linux-x86_64")
install(TARGETS ${_kelda_programs} RUNTIME DESTINATION "${KELDA_PORTABLE_NAME}" COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES "${CMAKE_SOURCE_DIR}/resources/key_java.ini" "${CMAKE_SOURCE_DIR}/resources/notices/third-party-notices.txt"
        "${CMAKE_SOURCE_DIR}/resources/notices/LGPL-3.txt"
        DESTINATION "${KELDA_PORTABLE_NAME}" COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" RENAME LICENSE.txt
        DESTINATION "${KELDA_PORTABLE_NAME}" COMPONENT portable EXCLUDE_FROM_ALL)

# --- CPack ---------------------------------------------------------------------
set(CPACK_PACKAGE_NAME kelda)
set(CPACK_PACKAGE_VENDOR "The Kelda developers")
set(CPACK_PACKAGE_CONTACT "${KELDA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small Java editor for school pupils")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelda is a small, fast desktop editor for Java sources with a Russian\n"
    "interface, made for pupils who learn Java: a coloured Java editor, a\n"
    "toolbar, menus and an output pane. A pupil writes a program from a\n"
    "template or a snippet, compiles it with javac, runs it in a terminal,\n"
    "packs it into a runnable jar and runs helper scripts.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_PACKAGE_NAME kelda)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELDA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (file and print dialogs) in Russian; a JDK, and a terminal
# the pupil's console programs run in: xterm first, since apt's first choice
# among the other terminals may be one that cannot start on a plain desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "default-jdk | java-sdk, xterm | x-terminal-emulator")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${_kelda_res}/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Each generator packs its own component with its own prefix.
configure_file("${CMAKE_SOURCE_DIR}/cmake/KeldaCPackGenerators.cmake.in"
               "${_kelda_pkg}/KeldaCPackGenerators.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${_kelda_pkg}/KeldaCPackGenerators.cmake")

include(CPack)
