# Two ways to prove the code against memory errors and undefined behaviour,
# both off by default and each in a build folder of its own:
#
#   -DKELDA_SANITIZE=ON    every target (libraries, program, tests) built with
#                          AddressSanitizer and UndefinedBehaviorSanitizer; a
#                          finding ends the program with an error, so a test
#                          that trips one fails.
#   -DKELDA_BUILD_FUZZ=ON  the libFuzzer targets of fuzz/ (clang only), on the
#                          rules built with the same sanitizers and coverage.
#
# KELDA_SANITIZER_ENVIRONMENT holds what the tests' environment needs then.

set(KELDA_SANITIZER_ENVIRONMENT "")

if(KELDA_BUILD_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "KELDA_BUILD_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

if(KELDA_SANITIZE OR KELDA_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "The sanitizers need GCC or clang")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(KELDA_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan_suppressions.txt:print_suppressions=0")
endif()
