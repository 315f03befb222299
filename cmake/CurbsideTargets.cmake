# Each library and test program compiles its .cpp files in batches of CURBSIDE_UNITY_BATCH_SIZE,
# one translation unit per batch, so the headers and the templates they instantiate are compiled
# once per batch instead of once per file. A file that cannot share a batch (a macro or a name
# at file scope that clashes with another file's) opts out with
#   set_source_files_properties(FILE TARGET_DIRECTORY TARGET PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
option(CURBSIDE_UNITY_BUILD "Compile the libraries and test programs in batches of files (unity build)" ON)
set(CURBSIDE_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per batch of a unity build")
function(curbside_unity_build name)
  if(CURBSIDE_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CURBSIDE_UNITY_BATCH_SIZE})
  endif()
endfunction()

# curbside_shared_pch(TARGET OWNER_VARIABLE HEADERS...): the first target of a kind compiles the
# precompiled header, every later one reuses it (one header of 130 MiB instead of one per target).
function(curbside_shared_pch name owner_variable)
  get_property(owner GLOBAL PROPERTY ${owner_variable})
  if(owner)
    target_precompile_headers(${name} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${name} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY ${owner_variable} ${name})
  endif()
endfunction()

# curbside_library(NAME DIR [EXCLUDE regex] DEPS ...): one static library per src/ folder,
# built from every .cpp below it, so adding a class needs no CMake edit.
function(curbside_library name dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  if(dir MATCHES "^\\(")
    # A group of folders: "(a|b|c)".
    string(REGEX REPLACE "[()]" "" folders "${dir}")
    string(REPLACE "|" ";" folders "${folders}")
    set(sources "")
    foreach(folder ${folders})
      file(GLOB_RECURSE part CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
      list(APPEND sources ${part})
    endforeach()
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  endif()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    # A folder with no classes yet still gives a library, so the dependency chain stays whole.
    set(sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  curbside_unity_build(${name})
  curbside_shared_pch(${name} CURBSIDE_LIBRARY_PCH ${CMAKE_SOURCE_DIR}/cmake/CommonHeaders.h)
  if(CURBSIDE_FUZZ_COVERAGE)
    target_compile_options(${name} PRIVATE ${CURBSIDE_FUZZ_COVERAGE})
  endif()
endfunction()

# curbside_tests(NAME DIR DEPS ...): one GoogleTest program per tests/ folder.
function(curbside_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  curbside_unity_build(${name})
  curbside_shared_pch(${name} CURBSIDE_TEST_PCH ${CMAKE_SOURCE_DIR}/cmake/TestHeaders.h)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE CURBSIDE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "CURBSIDE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
