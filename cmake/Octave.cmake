# Locates GNU Octave's MEX development files through mkoctfile, and octave-cli for the tests.
if(WITH_OCTAVE)
  find_program(MKOCTFILE mkoctfile)
  find_program(OCTAVE_CLI octave-cli)
  if(MKOCTFILE)
    execute_process(COMMAND ${MKOCTFILE} -p OCTINCLUDEDIR
                    OUTPUT_VARIABLE OCTAVE_INCLUDE_DIR OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
  endif()
  if(OCTAVE_INCLUDE_DIR AND EXISTS "${OCTAVE_INCLUDE_DIR}/mex.h" AND OCTAVE_CLI)
    set(OCTAVE_FOUND TRUE)
    set(MEX_OUTPUT_DIR ${CMAKE_BINARY_DIR}/mex)
    message(STATUS "Octave MEX headers: ${OCTAVE_INCLUDE_DIR}")
  else()
    message(FATAL_ERROR "Octave development files not found (Debian: liboctave-dev); "
                        "configure with -DWITH_OCTAVE=OFF to build without the MEX files")
  endif()
endif()
