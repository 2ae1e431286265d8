# kelda_windows_runtime(<prefix>)
#
# What a Windows program of this build needs beside it, found from the
# toolchain, for the program folder (KeldaWindowsDeploy) and for the runs in
# place under Wine (KeldaWineTests) alike. Sets, in the caller's scope:
#
#   <prefix>_MINGW_DLLS     the MinGW runtime DLLs, from where the compiler finds them
#   <prefix>_QSCINTILLA_DLL QScintilla's DLL
#   <prefix>_DLL_DIRS       the folders of Qt's, QScintilla's and the MinGW DLLs
#   <prefix>_QT_PLUGIN_DIR  Qt's plugin folder
#   <prefix>_QTBASE_RU      Qt's texts in Russian (Debian's catalogue fits the
#                           Windows Qt of the same version)
#   <prefix>_DEPLOY_DIR     the program folder the deploy target lays out
#   <prefix>_DEPLOY_ZIP     its zip
function(kelda_windows_runtime prefix)
  set(mingw "")
  foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
      message(FATAL_ERROR "The MinGW runtime ${dll} was not found by ${CMAKE_CXX_COMPILER}")
    endif()
    get_filename_component(found "${found}" REALPATH)
    list(APPEND mingw "${found}")
  endforeach()

  # QScintilla's DLL lies in the prefix's bin/ beside its import library's lib/.
  get_filename_component(qsci_lib_dir "${QScintilla_LIBRARY}" DIRECTORY)
  get_filename_component(qsci_dll "${qsci_lib_dir}/../bin/libqscintilla2_qt6.dll" ABSOLUTE)
  if(NOT EXISTS "${qsci_dll}")
    message(FATAL_ERROR "QScintilla's DLL is not at ${qsci_dll}")
  endif()

  set(dirs "")
  foreach(file IN LISTS mingw qsci_dll)
    get_filename_component(dir "${file}" DIRECTORY)
    list(APPEND dirs "${dir}")
  endforeach()
  get_target_property(qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
  if(qtcore_dll)
    get_filename_component(dir "${qtcore_dll}" DIRECTORY)
    list(APPEND dirs "${dir}")
  endif()
  list(REMOVE_DUPLICATES dirs)
  get_target_property(offscreen Qt6::QOffscreenIntegrationPlugin IMPORTED_LOCATION_RELEASE)
  get_filename_component(plugin_dir "${offscreen}/../.." ABSOLUTE)

  find_file(KELDA_QTBASE_RU qtbase_ru.qm PATHS /usr/share/qt6/translations
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT KELDA_QTBASE_RU)
    message(FATAL_ERROR "Qt's Russian catalogue qtbase_ru.qm was not found (Debian: qt6-translations-l10n)")
  endif()

  set(${prefix}_MINGW_DLLS "${mingw}" PARENT_SCOPE)
  set(${prefix}_QSCINTILLA_DLL "${qsci_dll}" PARENT_SCOPE)
  set(${prefix}_DLL_DIRS "${dirs}" PARENT_SCOPE)
  set(${prefix}_QT_PLUGIN_DIR "${plugin_dir}" PARENT_SCOPE)
  set(${prefix}_QTBASE_RU "${KELDA_QTBASE_RU}" PARENT_SCOPE)
  set(${prefix}_DEPLOY_DIR "${CMAKE_BINARY_DIR}/deploy/kelda" PARENT_SCOPE)
  set(${prefix}_DEPLOY_ZIP "${CMAKE_BINARY_DIR}/deploy/kelda-${PROJECT_VERSION}-win64.zip" PARENT_SCOPE)
endfunction()

# kelda_copy_qt_catalogue(<target> <folder> <catalogue>)
#
# Puts Qt's Russian catalogue into <folder>/translations/ when <target> is
# built, for programs run in place there: they look for it beside them, as
# the program in its folder does. Qt's own folder is never written to.
function(kelda_copy_qt_catalogue target folder catalogue)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}/translations"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${catalogue}" "${folder}/translations/"
    VERBATIM)
endfunction()
