# Shared settings and helpers for the project's targets.

include(${CMAKE_CURRENT_LIST_DIR}/levels.cmake)

add_library(pimola_options INTERFACE)
target_include_directories(pimola_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_compile_options(pimola_options INTERFACE -Wall -Wextra)
if(PIMOLA_WERROR)
  target_compile_options(pimola_options INTERFACE -Werror)
endif()
if(PIMOLA_SANITIZE)
  target_compile_options(pimola_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                         -fno-omit-frame-pointer)
  target_link_options(pimola_options INTERFACE -fsanitize=address,undefined)
endif()
target_link_libraries(pimola_options INTERFACE Threads::Threads)

# pimola_library(<folder> [DEPS <targets and libraries>...])
# One static library per source folder, built from every .cpp in it (sub-folders included). Links to project
# folders must go downwards in cmake/levels.txt.
function(pimola_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT DEFINED PIMOLA_LEVEL_${name})
    message(FATAL_ERROR "levels: ${name}/ is not in cmake/levels.txt")
  endif()
  pimola_check_levels(${name} ${ARG_DEPS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC pimola_options ${ARG_DEPS})
  if(PIMOLA_FUZZ)
    # Coverage for the fuzzers: without it libFuzzer sees only the edges of its target's own file. The
    # libraries' other users (the tests) get the no-op callbacks of the sanitizer runtime.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# pimola_tests(<folder> [LABEL engine|gui|interop] [DEPS ...] [SOURCES ...])
# One GoogleTest binary per folder of tests/, discovered by CTest; SOURCES, when given, replaces the
# folder's .cpp files (a folder that splits its tests over two binaries with different labels).
function(pimola_tests name)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  # Test code is checks around calls into the optimised libraries: -O1 compiles it a third faster and runs
  # it about as fast. (The sanitizer tree is -O1 already.)
  target_compile_options(${target} PRIVATE -O1)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE PIMOLA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  if(NOT ARG_LABEL)
    set(ARG_LABEL engine)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# pimola_engine: one target for everything below the toolkit, for the program, the benchmarks and the fuzz
# targets. Call after the folders are added.
function(pimola_engine_target)
  add_library(pimola_engine INTERFACE)
  foreach(folder ${PIMOLA_LEVEL_FOLDERS})
    if(PIMOLA_LEVEL_${folder} LESS PIMOLA_LEVEL_toolkit AND TARGET ${folder})
      target_link_libraries(pimola_engine INTERFACE ${folder})
    endif()
  endforeach()
endfunction()
