# Helpers that put each kind of deliverable where the program folder wants it.
#
#   torvis_shared_library(name SOURCES ...)   shared library in dist/lib
#   torvis_program(name SOURCES ...)          program in dist/
#   torvis_solver_program(name SOURCES ...)   console solver program in dist/solvers
#   torvis_plugin(name SOURCES ...)           plug-in module dist/solvers/<name>.slv
#   torvis_test(name SOURCES ... LIBS ...)    GoogleTest executable registered with CTest

function(torvis_shared_library name)
  cmake_parse_arguments(A "" "" "SOURCES" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${TORVIS_LIB_DIR}"
    BUILD_RPATH "$ORIGIN")
endfunction()

function(torvis_program name)
  cmake_parse_arguments(A "" "" "SOURCES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${TORVIS_DIST_DIR}"
    BUILD_RPATH "$ORIGIN/lib")
endfunction()

function(torvis_solver_program name)
  cmake_parse_arguments(A "" "" "SOURCES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${TORVIS_SOLVERS_DIR}"
    BUILD_RPATH "$ORIGIN/../lib")
endfunction()

function(torvis_plugin name)
  cmake_parse_arguments(A "" "" "SOURCES" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".slv"
    LIBRARY_OUTPUT_DIRECTORY "${TORVIS_SOLVERS_DIR}"
    BUILD_RPATH "$ORIGIN/../lib")
endfunction()

function(torvis_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TORVIS_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TORVIS_DIST_DIR="${TORVIS_DIST_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
