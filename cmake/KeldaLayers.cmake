# kelda_layer(<name> {GLOBS <patterns...> | SOURCES <files...>} LINKS <targets...>)
#
# One layer of the program: a static library of the sources named or found
# by the globs that may use only what LINKS names. The build
# enforces that: a shared library of the same objects, linked with undefined
# symbols forbidden, fails to link as soon as a file of the layer calls into
# anything that is neither in the layer nor in what it links.
function(kelda_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "GLOBS;SOURCES;LINKS")
  set(sources ${L_SOURCES})
  if(L_GLOBS)
    set(globs)
    foreach(pattern IN LISTS L_GLOBS)
      list(APPEND globs "${PROJECT_SOURCE_DIR}/${pattern}")
    endforeach()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
    list(APPEND sources ${found})
  endif()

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

# kelda_room(<room> [PLATFORM <names...>] LINKS <targets...>)
#
# The room src/<room>/ as two layers: kelda_<room>_rules of its rules/ folder,
# linking Qt Core and the rules of the rooms it links, and kelda_<room> of the
# rest, linking its rules and LINKS. A room without a rules/ folder has the
# second alone, one without other files the first alone (kelda_<room> is then
# its rules). Each PLATFORM name is a pair of files <name>_posix.cpp and
# <name>_windows.cpp: the build takes the one of its platform.
function(kelda_room room)
  cmake_parse_arguments(PARSE_ARGV 1 R "" "" "PLATFORM;LINKS")
  set(dir "${PROJECT_SOURCE_DIR}/src/${room}")

  # The rules link the rules of every room below that the LINKS reach.
  set(reached)
  foreach(link IN LISTS R_LINKS)
    if(link MATCHES "^kelda_(.*)_rules$")
      list(APPEND reached ${link})
      get_property(below GLOBAL PROPERTY kelda_rules_below_${CMAKE_MATCH_1})
      list(APPEND reached ${below})
    elseif(link MATCHES "^kelda_(.*)$")
      get_property(below GLOBAL PROPERTY kelda_rules_reached_${CMAKE_MATCH_1})
      list(APPEND reached ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES reached)
  set_property(GLOBAL PROPERTY kelda_rules_below_${room} ${reached})
  set(rule_links Qt6::Core ${reached})

  file(GLOB rule_sources CONFIGURE_DEPENDS "${dir}/rules/*.cpp" "${dir}/rules/*.h")
  file(GLOB room_sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  if(WIN32)
    set(other posix)
  else()
    set(other windows)
  endif()
  foreach(name IN LISTS R_PLATFORM)
    list(REMOVE_ITEM room_sources "${dir}/${name}_${other}.cpp")
  endforeach()

  if(rule_sources)
    kelda_layer(kelda_${room}_rules SOURCES ${rule_sources} LINKS ${rule_links})
    set(KELDA_RULES_LIBRARIES ${KELDA_RULES_LIBRARIES} kelda_${room}_rules PARENT_SCOPE)
    list(PREPEND reached kelda_${room}_rules)
  endif()
  set_property(GLOBAL PROPERTY kelda_rules_reached_${room} ${reached})
  if(room_sources)
    set(links ${R_LINKS})
    if(rule_sources)
      list(PREPEND links kelda_${room}_rules)
    endif()
    kelda_layer(kelda_${room} SOURCES ${room_sources} LINKS ${links})
  else()
    add_library(kelda_${room} INTERFACE)
    target_link_libraries(kelda_${room} INTERFACE kelda_${room}_rules ${R_LINKS})
  endif()
endfunction()
