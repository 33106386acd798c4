# Compiler launcher for clang's precompiled headers:
#   cmake -DSOURCE_DIR=<checkout> -DBINARY_DIR=<build tree> -DCOMPILER_VERSION=<version> -P clang_pch.cmake -- <compile>
# Runs the compile that writes the header, then writes <header>.pch.sum beside it. clang's header records the
# absolute paths it was made from, so its bytes differ between two checkouts of the same tree; ccache (told
# pch_external_checksum) hashes the .sum in its place. The sum covers what makes the header: the compiler,
# the command with the checkout's and the build tree's folders taken out, and the text of the files the
# command names. The headers those include are not in it: ccache records them for every object built with
# the header, as it does for the object's own includes.
set(command)
set(seen_separator OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(seen_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(seen_separator ON)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "clang_pch.cmake: no compile command after --")
endif()

# The header being written, and the files the command reads (not its outputs).
set(output)
set(inputs)
set(skip_next OFF)
set(take_output OFF)
foreach(arg IN LISTS command)
  if(take_output)
    set(output "${arg}")
    set(take_output OFF)
  elseif(skip_next)
    set(skip_next OFF)
  elseif(arg STREQUAL "-o")
    set(take_output ON)
  elseif(arg MATCHES "^-(MF|MT|MQ)$")
    set(skip_next ON)
  elseif(NOT arg MATCHES "^-" AND EXISTS "${arg}" AND NOT IS_DIRECTORY "${arg}")
    list(APPEND inputs "${arg}")
  endif()
endforeach()
if(NOT output)
  message(FATAL_ERROR "clang_pch.cmake: the command names no output (-o)")
endif()

# The header's target also compiles an empty stub file, which gets no sum.
set(summed OFF)
if(output MATCHES "\\.pch$")
  set(summed ON)
  # A header left from an earlier command must not keep that command's sum.
  file(REMOVE "${output}.sum")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  # cmake -P ends with status 1 on a fatal error: the build sees the failure, the compiler's own
  # messages are already on the terminal.
  message(FATAL_ERROR "")
endif()
if(NOT summed)
  return()
endif()

# The build tree first: it usually lies inside the checkout.
set(text "clang pch sum 1\ncompiler ${COMPILER_VERSION}\n")
foreach(arg IN LISTS command)
  string(REPLACE "${BINARY_DIR}" "<build>" arg "${arg}")
  string(REPLACE "${SOURCE_DIR}" "<source>" arg "${arg}")
  string(APPEND text "arg ${arg}\n")
endforeach()
foreach(input IN LISTS inputs)
  file(SHA256 "${input}" digest)
  string(REPLACE "${BINARY_DIR}" "<build>" input "${input}")
  string(REPLACE "${SOURCE_DIR}" "<source>" input "${input}")
  string(APPEND text "file ${input} ${digest}\n")
endforeach()
string(SHA256 sum "${text}")
file(WRITE "${output}.sum" "${sum}\n")
