# Instrumented builds, each in a folder of its own (see the Makefile):
#   RAVEL_SANITIZE  every test under AddressSanitizer (with the leak checker)
#                   and UndefinedBehaviorSanitizer; any finding fails the test.
#   RAVEL_FUZZ      the libFuzzer targets of fuzz/ (clang only), with the
#                   program's code instrumented for coverage and the same
#                   sanitizers.
option(RAVEL_SANITIZE "Build everything with AddressSanitizer and UBSan" OFF)
option(RAVEL_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(RAVEL_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

if(RAVEL_SANITIZE)
  add_compile_options(${RAVEL_SANITIZERS})
  add_link_options(${RAVEL_SANITIZERS})
  # g++ warns of uninitialized values inside the standard library's own
  # templates (std::regex, std::function) once the sanitizers' checks are
  # inlined: false alarms that would stop a -Werror build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

if(RAVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "RAVEL_FUZZ needs clang++ (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link ${RAVEL_SANITIZERS})
  add_link_options(${RAVEL_SANITIZERS})
endif()
