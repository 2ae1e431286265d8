# kelda_layer(<name> GLOBS <patterns...> [EXCLUDE <regexes...>] LINKS <targets...>)
#
# One layer of the program: a static library of the sources the globs find
# (minus the excluded ones) that may use only what LINKS names. The build
# enforces that: a shared library of the same objects, linked with undefined
# symbols forbidden, fails to link as soon as a file of the layer calls into
# anything that is neither in the layer nor in what it links.
function(kelda_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "GLOBS;EXCLUDE;LINKS")
  set(globs)
  foreach(pattern IN LISTS L_GLOBS)
    list(APPEND globs "${PROJECT_SOURCE_DIR}/${pattern}")
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  foreach(regex IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${regex}")
  endforeach()

  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${L_LINKS} PRIVATE kelda_warnings)

  # clang links the sanitizer runtime into programs only, so under the
  # sanitizers a shared library alone has its calls unresolved: the check
  # cannot run there. The ordinary build keeps it.
  set(sanitized_clang OFF)
  if((KELDA_SANITIZE OR KELDA_BUILD_FUZZ) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(sanitized_clang ON)
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT APPLE AND KELDA_LAYER_CHECKS AND NOT sanitized_clang)
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_layer_check.cpp")
    file(CONFIGURE OUTPUT "${stub}" CONTENT "// Links every object of ${name} and nothing else.\n")
    add_library(${name}_layer_check SHARED "${stub}")
    target_link_libraries(${name}_layer_check PRIVATE
      "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>" ${L_LINKS})
    if(NOT WIN32)
      target_link_options(${name}_layer_check PRIVATE "LINKER:--no-undefined")
    endif()
  endif()
endfunction()
