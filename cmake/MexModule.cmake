# mex_module(NAME) builds one module twice from the same sources:
#   NAME_host  a static library over the project's host layer, for C++ tests and benchmarks;
#   NAME_mex   the Octave MEX file NAME.mex in ${MEX_OUTPUT_DIR}, when Octave is available.
# The sources and libraries of each module are listed in toolbox/mex_sources.txt, which
# build_mex.m reads as well; the list CMake resolved for each MEX file is written to
# ${CMAKE_BINARY_DIR}/mex_sources/NAME.txt, where a test compares it with build_mex's.
set(MEX_SOURCES_FILE ${PROJECT_SOURCE_DIR}/toolbox/mex_sources.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${MEX_SOURCES_FILE})

# mex_sources(KEY OUT): the entries listed under KEY, with the patterns expanded.
function(mex_sources KEY OUT)
  file(STRINGS ${MEX_SOURCES_FILE} lines REGEX "^${KEY}:")
  set(files)
  foreach(line ${lines})
    string(REGEX REPLACE "^${KEY}:" "" line "${line}")
    separate_arguments(entries UNIX_COMMAND "${line}")
    foreach(entry ${entries})
      if(entry MATCHES "\\*")
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${entry})
        list(APPEND files ${found})
      elseif(KEY MATCHES "\\.libs$")
        list(APPEND files ${entry})
      else()
        list(APPEND files ${PROJECT_SOURCE_DIR}/${entry})
      endif()
    endforeach()
  endforeach()
  set(${OUT} ${files} PARENT_SCOPE)
endfunction()

mex_sources(common MEX_COMMON_SOURCES)

# The shared layer over the host, compiled once for the host-layer builds.
function(mex_common_host)
  if(NOT TARGET mexkit_host)
    add_library(mexkit_host STATIC ${MEX_COMMON_SOURCES})
    target_compile_definitions(mexkit_host PUBLIC MEXHOST)
    target_include_directories(mexkit_host PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(mexkit_host PUBLIC mexhost)
  endif()
endfunction()

function(mex_module NAME)
  mex_common_host()
  mex_sources(${NAME} sources)
  if(NOT sources)
    message(FATAL_ERROR "${MEX_SOURCES_FILE} lists no sources for ${NAME}")
  endif()
  mex_sources(${NAME}.libs names)
  set(libs)
  foreach(lib ${names})
    if(lib STREQUAL "blas")
      list(APPEND libs ${BLAS_LIBRARY})
    elseif(lib STREQUAL "threads")
      list(APPEND libs Threads::Threads)
    else()
      message(FATAL_ERROR "${MEX_SOURCES_FILE}: unknown library '${lib}' for ${NAME}")
    endif()
  endforeach()
  add_library(${NAME}_host STATIC ${sources})
  target_link_libraries(${NAME}_host PUBLIC mexkit_host ${libs})
  if(OCTAVE_FOUND)
    add_library(${NAME}_mex MODULE ${sources} ${MEX_COMMON_SOURCES})
    target_include_directories(${NAME}_mex PRIVATE ${PROJECT_SOURCE_DIR} ${OCTAVE_INCLUDE_DIR})
    target_link_libraries(${NAME}_mex PRIVATE ${libs})
    target_link_options(${NAME}_mex PRIVATE -Wl,-Bsymbolic)
    set_target_properties(${NAME}_mex PROPERTIES PREFIX "" SUFFIX ".mex" OUTPUT_NAME ${NAME}
                          LIBRARY_OUTPUT_DIRECTORY ${MEX_OUTPUT_DIR})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/mex_sources/${NAME}.txt
         CONTENT "$<JOIN:$<TARGET_PROPERTY:${NAME}_mex,SOURCES>,\n>\n")
  endif()
endfunction()
