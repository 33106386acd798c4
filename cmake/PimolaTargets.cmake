# Shared settings and helpers for the project's targets.

include(${CMAKE_CURRENT_LIST_DIR}/levels.cmake)

add_library(pimola_options INTERFACE)
target_include_directories(pimola_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_compile_options(pimola_options INTERFACE -Wall -Wextra)
if(PIMOLA_WERROR)
  target_compile_options(pimola_options INTERFACE -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports impossible sizes in std::basic_string's inlined copies (GCC bugs 105329, 105651) once
    # enough of a string's code is inlined together, as in a unity batch or under a precompiled header:
    # those three stay warnings. clang and the sanitizer tree check the same code without them.
    target_compile_options(pimola_options INTERFACE -Wno-error=restrict -Wno-error=stringop-overread
                           -Wno-error=stringop-overflow)
  endif()
endif()
if(PIMOLA_SANITIZE)
  target_compile_options(pimola_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                         -fno-omit-frame-pointer)
  target_link_options(pimola_options INTERFACE -fsanitize=address,undefined)
endif()
target_link_libraries(pimola_options INTERFACE Threads::Threads)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Without the timestamp a rebuilt precompiled header is byte for byte the same, so ccache hits stay hits.
  target_compile_options(pimola_options INTERFACE "SHELL:-Xclang -fno-pch-timestamp")
endif()

# clang's precompiled headers and the compiler cache in another folder. CMake hands clang the header behind
# -Xclang with absolute paths, which ccache does not rewrite under its base_dir, and the header's bytes name
# the folder it was made in: no object built with it hit in a second checkout. Here a file takes the header
# as GCC's do, by the plain "-include <header>" (the driver finds <header>.pch beside it; ccache makes the
# path relative), and ccache hashes the header's .sum in place of its bytes (cmake/clang_pch.cmake writes it,
# free of the folder; cmake/clang_pch_test.cmake checks it). The header itself is made without the cache: one
# fetched from another folder's compile would name that folder's files, and clang refuses it once they are
# gone.
set(PIMOLA_CLANG_PCH_SUM OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(PIMOLA_CLANG_PCH_SUM ON)
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
  list(GET CMAKE_CXX_COMPILER_LAUNCHER 0 launcher_first)
  if(launcher_first MATCHES "(^|/)env$")
    list(INSERT CMAKE_CXX_COMPILER_LAUNCHER 1 CCACHE_PCH_EXTSUM=true)
  else()
    find_program(PIMOLA_ENV_PROGRAM env REQUIRED)
    list(PREPEND CMAKE_CXX_COMPILER_LAUNCHER ${PIMOLA_ENV_PROGRAM} CCACHE_PCH_EXTSUM=true)
  endif()
  set(PIMOLA_CLANG_PCH_LAUNCHER ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBINARY_DIR=${PROJECT_BINARY_DIR}
      -DCOMPILER_VERSION=${CMAKE_CXX_COMPILER_ID}-${CMAKE_CXX_COMPILER_VERSION}
      -P ${CMAKE_CURRENT_LIST_DIR}/clang_pch.cmake --)
  # Added once the top folder has enabled testing.
  function(pimola_clang_pch_test)
    add_test(NAME clang_pch_sum COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER}
             -DSCRIPT=${PROJECT_SOURCE_DIR}/cmake/clang_pch.cmake -DWORK=${PROJECT_BINARY_DIR}/clang_pch_test
             -P ${PROJECT_SOURCE_DIR}/cmake/clang_pch_test.cmake)
    set_tests_properties(clang_pch_sum PROPERTIES LABELS engine)
  endfunction()
  cmake_language(DEFER CALL pimola_clang_pch_test)
endif()

# Build speed: the test binaries (and, outside the release tree, the libraries) compile in unity batches
# (several .cpp files per compiler run) and every test and benchmark file starts from a precompiled header.
# Either can be turned off to check that each file includes what it uses: -DPIMOLA_UNITY=OFF
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON.
option(PIMOLA_UNITY "Compile the libraries and the test binaries in unity batches" ON)
set(PIMOLA_UNITY_BATCH 8 CACHE STRING "Source files per unity batch")
set(PIMOLA_UNITY_TEST_BATCH 16 CACHE STRING "Source files per unity batch of a test binary")
# An optimised library compiles file by file: in a batch GCC weighs inlining against the whole batch's size,
# and the threaded disc fill measured 8 % slower so. Tests, benchmarks and unoptimised trees batch freely.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(unity_libraries_default OFF)
else()
  set(unity_libraries_default ON)
endif()
option(PIMOLA_UNITY_LIBRARIES "Compile the libraries in unity batches too" ${unity_libraries_default})
# The pixel-loop libraries keep compiling file by file in an optimised tree; the rest batch in every tree.
# Inside a batched library, the sub-folders of its hot loops (the compositor, the view's drawing) stay apart.
set(PIMOLA_UNITY_HOT_LIBRARIES platform textcodec core tiles algorithms brush)
set(PIMOLA_UNITY_HOT_FOLDERS "/(engine/composite|view/draw|view/tile_cache|view/texmap)/")

# Test code is checks around calls into the libraries, compiled at -O0: GCC takes a fifth less time over it
# than at -O1, and clang under the sanitizers two thirds less (the instrumentation is optimised too), while
# the tests run as fast. The files whose own loops (reference models, oracles) run long keep
# PIMOLA_TEST_OPT_HOT: pimola_tests(... HOT_SOURCES ...).
set(PIMOLA_TEST_OPTIMISE -O0 CACHE STRING "Optimisation of the test code")
set(PIMOLA_TEST_OPT ${PIMOLA_TEST_OPTIMISE})
set(PIMOLA_TEST_OPT_HOT -O1)

# How CTest runs a test binary. 0: one CTest test per test case, each in a process of its own (to pick
# cases out with ctest -R). Otherwise each binary runs as that many GoogleTest shards, side by side: a
# process start costs about as much as a short case, five times that under the sanitizers, and there are
# thousands of cases. The binaries take the shard as --shard=<index>/<count> (tests/support/test_shard.h). A binary may ask for more shards (SHARDS), and cases that need a fresh process get
# one of their own in either mode (OWN_PROCESS).
set(PIMOLA_TEST_SHARDS 4 CACHE STRING "GoogleTest shards per test binary (0: a CTest test per case)")

# pimola_unity(<target>)
# Batches the target's sources. A file whose text would reach into the files after it in a batch (a using-
# directive or a macro at file level, a pragma), that is marked "// no unity", that has compile options or
# definitions of its own, or whose path matches the regular expression PIMOLA_UNITY_SKIP compiles on its own.
# Unity never changes what a file means: two file-local names that clash fail to compile, and a file must
# not rely on another's helpers (scripts/check-unity lists same-named file-local helpers per batch).
# The batches are written here rather than by CMake's UNITY_BUILD, whose batch files include each source by
# its absolute path: that text differs between checkouts, so the compiler cache never hit in another folder.
# Ours include "folder/file.cpp" through the project's include path. They are made once the folder's
# CMakeLists.txt is done, so source properties set after the target are seen.
function(pimola_unity target)
  if(NOT PIMOLA_UNITY)
    return()
  endif()
  # A deferred call reads its arguments when it runs: the values are written into it now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL pimola_unity_batches [[${target}]] [[${PIMOLA_UNITY_SKIP}]])")
endfunction()

# pimola_unity_batches(<target> [<skip regex>])
function(pimola_unity_batches target)
  set(skip "${ARGV1}")
  get_target_property(sources ${target} SOURCES)
  set(batched)
  foreach(src ${sources})
    get_filename_component(src ${src} ABSOLUTE)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    # Generated sources and those of other folders' trees stay apart.
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    string(FIND "${src}" "${PROJECT_BINARY_DIR}/" in_build)
    if(rel MATCHES "^\\.\\." OR in_build EQUAL 0)
      continue()
    endif()
    if(skip AND src MATCHES "${skip}")
      continue()
    endif()
    # A file two targets of one folder share is batched in both: the mark that keeps it from compiling on
    # its own belongs to the folder, not to one target.
    get_property(marked GLOBAL PROPERTY PIMOLA_UNITY_BATCHED)
    if(NOT src IN_LIST marked)
      set(own)
      foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                       SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY)
        get_source_file_property(value ${src} ${property})
        if(value)
          set(own ON)
        endif()
      endforeach()
      if(own)
        continue()
      endif()
    endif()
    file(STRINGS ${src} leaks REGEX "^[ \t]*(using[ \t]+namespace[ \t]|#[ \t]*(define|pragma)[ \t]|.*// no unity)")
    if(leaks)
      continue()
    endif()
    list(APPEND batched ${rel})
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  set(batch ${PIMOLA_UNITY_BATCH})
  if(target MATCHES "^test_")
    set(batch ${PIMOLA_UNITY_TEST_BATCH})
  endif()
  set(index 0)
  set(text "")
  set(in_batch 0)
  set(made)
  foreach(rel ${batched})
    string(APPEND text "#include \"${rel}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${rel} TARGET_DIRECTORY ${target}
                                PROPERTIES HEADER_FILE_ONLY ON)
    set_property(GLOBAL APPEND PROPERTY PIMOLA_UNITY_BATCHED ${PROJECT_SOURCE_DIR}/${rel})
    if(in_batch EQUAL batch)
      set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/unity_${index}.cxx)
      file(CONFIGURE OUTPUT ${file} CONTENT "/* generated: one unity batch */\n${text}")
      list(APPEND made ${file})
      math(EXPR index "${index} + 1")
      set(text "")
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/unity_${index}.cxx)
    file(CONFIGURE OUTPUT ${file} CONTENT "/* generated: one unity batch */\n${text}")
    list(APPEND made ${file})
  endif()
  target_sources(${target} PRIVATE ${made})
endfunction()

# pimola_shared_pch(<name> HEADERS <headers>... [LINK <targets>...] [OPTIONS ...] [DEFINITIONS ...])
# An object target that only builds a precompiled header. Targets compiled with the same flags take it with
# target_precompile_headers(<target> REUSE_FROM <name>) instead of each building a copy of their own.
function(pimola_shared_pch name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINK;OPTIONS;DEFINITIONS" ${ARGN})
  set(stub ${PROJECT_BINARY_DIR}/generated/pch/${name}.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// Compiles the precompiled header only.\n")
  endif()
  add_library(${name} OBJECT ${stub})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  if(PIMOLA_CLANG_PCH_SUM)
    set_property(TARGET ${name} PROPERTY CXX_COMPILER_LAUNCHER ${PIMOLA_CLANG_PCH_LAUNCHER})
  endif()
endfunction()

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
  if(PIMOLA_UNITY_LIBRARIES OR NOT name IN_LIST PIMOLA_UNITY_HOT_LIBRARIES)
    set(PIMOLA_UNITY_SKIP "${PIMOLA_UNITY_HOT_FOLDERS}")
    pimola_unity(${name})
  endif()
  pimola_fuzz_coverage(${name})
  # The standard headers come precompiled, shared by every library built with the plain flags; Qt's
  # libraries (their own defines, -fPIC) take a header of their own. A file with options of its own
  # parses the headers itself, since a precompiled header only fits the flags it was made with.
  if(NOT ARG_DEPS MATCHES "Qt6::|toolkit")
    target_precompile_headers(${name} REUSE_FROM pimola_library_pch)
    foreach(src ${sources})
      get_source_file_property(own ${src} COMPILE_OPTIONS)
      if(own)
        set_source_files_properties(${src} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endif()
endfunction()

# Coverage for the fuzzers: without it libFuzzer sees only the edges of its target's own file. The
# libraries' other users (the tests) get the no-op callbacks of the sanitizer runtime.
function(pimola_fuzz_coverage target)
  if(PIMOLA_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# The Qt headers the toolkit's files include most, precompiled for the toolkit and its tests.
set(PIMOLA_QT_PCH_HEADERS <QApplication> <QCoreApplication> <QGuiApplication> <QImage> <QKeyEvent> <QMdiArea>
    <QMdiSubWindow> <QMenu> <QMenuBar> <QMouseEvent> <QPainter> <QPointer> <QScreen> <QString> <QTimer>
    <QWidget>)

# The standard headers most library files include.
set(PIMOLA_LIBRARY_PCH_HEADERS <algorithm> <array> <atomic> <cmath> <cstdint> <cstdlib> <cstring> <functional>
    <limits> <memory> <mutex> <optional> <string> <string_view> <utility> <vector>)
pimola_shared_pch(pimola_library_pch HEADERS ${PIMOLA_LIBRARY_PCH_HEADERS} LINK pimola_options)
pimola_fuzz_coverage(pimola_library_pch)

# pimola_tests(<folder> [LABEL engine|gui|interop] [DEPS ...] [SOURCES ...] [SHARDS n] [HOT_SOURCES ...]
#              [OWN_PROCESS <Suite.Case>...])
# One GoogleTest binary per folder of tests/, run by CTest (PIMOLA_TEST_SHARDS); SOURCES, when given,
# replaces the folder's .cpp files (a folder that splits its tests over two binaries with different labels).
# SHARDS: the binary's shard count when it is larger than PIMOLA_TEST_SHARDS (the long binaries); HOT_SOURCES:
# files (names relative to the folder) compiled at PIMOLA_TEST_OPT_HOT; OWN_PROCESS: cases run alone.
function(pimola_tests name)
  cmake_parse_arguments(ARG "" "LABEL;SHARDS" "DEPS;SOURCES;HOT_SOURCES;OWN_PROCESS" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  if(NOT ARG_LABEL)
    set(ARG_LABEL engine)
  endif()
  # The sanitizer tree runs the engine's tests only; the others are not built there.
  if(PIMOLA_SANITIZE AND NOT ARG_LABEL STREQUAL "engine")
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${PIMOLA_TEST_OPT})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} pimola_test_source_dir pimola_test_main GTest::gtest
                        GTest::gmock)
  # The shared header fits the flags of the engine's tests; Qt's tests (their own defines, -fPIC) share one
  # of their own, made by the first of them (the toolkit's).
  if(ARG_DEPS MATCHES "toolkit|Qt")
    if(TARGET test_toolkit AND NOT target STREQUAL "test_toolkit")
      target_precompile_headers(${target} REUSE_FROM test_toolkit)
    else()
      target_precompile_headers(${target} PRIVATE ${PIMOLA_TEST_PCH_HEADERS} ${PIMOLA_QT_PCH_HEADERS})
    endif()
  else()
    target_precompile_headers(${target} REUSE_FROM pimola_test_pch)
  endif()
  if(NOT PIMOLA_TEST_OPT STREQUAL PIMOLA_TEST_OPT_HOT)
    foreach(hot ${ARG_HOT_SOURCES})
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${hot})
        message(FATAL_ERROR "pimola_tests(${name}): HOT_SOURCES names ${hot}, which is not in the folder")
      endif()
      # The precompiled header fits the other flags only; the file parses its headers itself.
      set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${hot} PROPERTIES COMPILE_OPTIONS ${PIMOLA_TEST_OPT_HOT}
                                  SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
  endif()
  pimola_unity(${target})
  pimola_add_gtest(${target} LABEL ${ARG_LABEL} SHARDS "${ARG_SHARDS}" OWN_PROCESS ${ARG_OWN_PROCESS})
endfunction()

# A test that keeps a processor busy takes PIMOLA_TEST_WEIGHT of CTest's slots; the checks on a real X server
# mostly wait for windows and take one. The test command runs CTest with that many slots per processor, so the
# waiting checks ride beside the busy tests instead of holding a processor each.
set(PIMOLA_TEST_WEIGHT 2)

# pimola_add_gtest(<target> LABEL <label> [SHARDS n] [OWN_PROCESS <Suite.Case>...])
# The CTest tests of one GoogleTest binary, by PIMOLA_TEST_SHARDS.
function(pimola_add_gtest target)
  cmake_parse_arguments(ARG "" "LABEL;SHARDS" "OWN_PROCESS" ${ARGN})
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(PIMOLA_TEST_SHARDS EQUAL 0)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${environment}" PROCESSORS ${PIMOLA_TEST_WEIGHT})
    return()
  endif()
  set(shards ${PIMOLA_TEST_SHARDS})
  if(ARG_SHARDS AND ARG_SHARDS GREATER shards)
    set(shards ${ARG_SHARDS})
  endif()
  set(alone "")
  foreach(case ${ARG_OWN_PROCESS})
    add_test(NAME ${case} COMMAND ${target} --gtest_filter=${case})
    set_tests_properties(${case} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${environment}"
                         PROCESSORS ${PIMOLA_TEST_WEIGHT})
    string(APPEND alone ":${case}")
  endforeach()
  set(filter "")
  if(alone)
    string(SUBSTRING "${alone}" 1 -1 alone)
    set(filter --gtest_filter=-${alone})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test ${target}.${number}of${shards})
    # Brief: a failing shard prints its failures, not every case it ran.
    add_test(NAME ${test} COMMAND ${target} --gtest_brief=1 --shard=${index}/${shards} ${filter})
    # The binaries split the most start first, so the run does not end waiting on one of them.
    set_tests_properties(${test} PROPERTIES LABELS ${ARG_LABEL} COST ${shards} ENVIRONMENT "${environment}"
                         PROCESSORS ${PIMOLA_TEST_WEIGHT})
  endforeach()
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
