# mex_module(NAME SOURCES ... [LIBS ...]) builds one module twice from the same sources:
#   NAME_host  a static library over the project's host layer, for C++ tests and benchmarks;
#   NAME_mex   the Octave MEX file NAME.mex in ${MEX_OUTPUT_DIR}, when Octave is available.
set(MEX_COMMON_SOURCES
    ${PROJECT_SOURCE_DIR}/common/gateway.cpp
    ${PROJECT_SOURCE_DIR}/common/convert.cpp
    ${PROJECT_SOURCE_DIR}/common/sparse.cpp)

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
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${NAME}_host STATIC ${M_SOURCES})
  target_link_libraries(${NAME}_host PUBLIC mexkit_host ${M_LIBS})
  if(OCTAVE_FOUND)
    add_library(${NAME}_mex MODULE ${M_SOURCES} ${MEX_COMMON_SOURCES})
    target_include_directories(${NAME}_mex PRIVATE ${PROJECT_SOURCE_DIR} ${OCTAVE_INCLUDE_DIR})
    target_link_libraries(${NAME}_mex PRIVATE ${M_LIBS})
    target_link_options(${NAME}_mex PRIVATE -Wl,-Bsymbolic)
    set_target_properties(${NAME}_mex PROPERTIES PREFIX "" SUFFIX ".mex" OUTPUT_NAME ${NAME}
                          LIBRARY_OUTPUT_DIRECTORY ${MEX_OUTPUT_DIR})
  endif()
endfunction()
