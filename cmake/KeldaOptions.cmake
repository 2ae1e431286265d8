# Every choice a build of Kelda takes, in one place (included first).
#
#   -DKELDA_PROFILE=win|linux      the platform profile built in (default: the host's)
#   -DKELDA_WARNINGS_AS_ERRORS=ON  compiler warnings fail the build
#   -DKELDA_LAYER_CHECKS=OFF       skip linking each layer once more on its own
#   -DKELDA_BUILD_TESTS=OFF        no tests
#   -DKELDA_BUILD_BENCH=ON         the benchmarks of bench/ (needs libbenchmark-dev)
#   -DKELDA_JDK_SOURCES=<zip>      the Java sources bench_javac_agreement reads
#   -DKELDA_SANITIZE=ON            everything with AddressSanitizer and UBSan
#   -DKELDA_BUILD_FUZZ=ON          the libFuzzer targets of fuzz/ (clang only)

if(WIN32)
  set(_kelda_default_profile win)
else()
  set(_kelda_default_profile linux)
endif()
set(KELDA_PROFILE "${_kelda_default_profile}" CACHE STRING "Platform profile built in: win or linux")
set_property(CACHE KELDA_PROFILE PROPERTY STRINGS win linux)
if(NOT KELDA_PROFILE MATCHES "^(win|linux)$")
  message(FATAL_ERROR "KELDA_PROFILE must be win or linux, not '${KELDA_PROFILE}'")
endif()

option(KELDA_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(KELDA_LAYER_CHECKS "Link each layer once more as a shared library with no undefined symbols" ON)
option(KELDA_BUILD_TESTS "Build the tests" ON)
option(KELDA_BUILD_BENCH "Build the benchmarks" OFF)
set(KELDA_JDK_SOURCES "/usr/lib/jvm/openjdk-17/lib/src.zip" CACHE FILEPATH
    "Java sources bench_javac_agreement reads by default")
option(KELDA_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KELDA_BUILD_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)
