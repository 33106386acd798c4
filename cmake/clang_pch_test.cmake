# Checks clang_pch.cmake's sums with the real compiler:
#   cmake -DCOMPILER=<clang++> -DSCRIPT=<clang_pch.cmake> -DWORK=<scratch folder> -P clang_pch_test.cmake
# The same header made in two folders must give one sum (or another checkout never hits the cache), and
# whatever changes the header (its text, a flag, the compiler) must change the sum (or ccache would hand out
# objects built against another header). A failed compile leaves no sum behind.
file(REMOVE_RECURSE "${WORK}")

function(pch_sum_case folder text flags version out_sum out_status)
  set(build "${WORK}/${folder}/build")
  file(MAKE_DIRECTORY "${build}")
  file(WRITE "${build}/pch.hxx" "${text}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/${folder} -DBINARY_DIR=${build} -DCOMPILER_VERSION=${version}
            -P ${SCRIPT} -- ${COMPILER} ${flags} -I${WORK}/${folder} -Xclang -fno-pch-timestamp -x c++-header
            -o pch.hxx.pch -c ${build}/pch.hxx
    WORKING_DIRECTORY "${build}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  set(sum "")
  if(EXISTS "${build}/pch.hxx.pch.sum")
    file(READ "${build}/pch.hxx.pch.sum" sum)
  endif()
  set(${out_sum} "${sum}" PARENT_SCOPE)
  set(${out_status} "${status}" PARENT_SCOPE)
endfunction()

# pch_sum_expect(<what> SAME|DIFFERENT|FAILED): the last case against the base.
function(pch_sum_expect what expect)
  if(expect STREQUAL "FAILED")
    if(status EQUAL 0 OR NOT sum STREQUAL "")
      message(SEND_ERROR "pch sum: ${what} (status ${status}, sum '${sum}')")
    endif()
    return()
  endif()
  if(NOT status EQUAL 0 OR NOT sum MATCHES "^[0-9a-f]+\n$")
    message(SEND_ERROR "pch sum: ${what}: the header was not made and summed (status ${status})")
  elseif(expect STREQUAL "SAME" AND NOT sum STREQUAL base)
    message(SEND_ERROR "pch sum: ${what}: ${sum} against ${base}")
  elseif(expect STREQUAL "DIFFERENT" AND sum STREQUAL base)
    message(SEND_ERROR "pch sum: ${what}: unchanged")
  endif()
endfunction()

set(header "#pragma once\n#include <cstdint>\n")
pch_sum_case(a "${header}" "-std=c++20;-O1" 14 sum status)
set(base "${sum}")
pch_sum_expect("the header is made and summed" SAME)

pch_sum_case(another_checkout "${header}" "-std=c++20;-O1" 14 sum status)
pch_sum_expect("the same header in another folder" SAME)
pch_sum_case(b "${header}#include <cstddef>\n" "-std=c++20;-O1" 14 sum status)
pch_sum_expect("a changed header" DIFFERENT)
pch_sum_case(c "${header}" "-std=c++20;-O1;-DPIMOLA_CHECK=1" 14 sum status)
pch_sum_expect("an added definition" DIFFERENT)
pch_sum_case(d "${header}" "-std=c++20;-O2" 14 sum status)
pch_sum_expect("another optimisation" DIFFERENT)
pch_sum_case(e "${header}" "-std=c++20;-O1" 15 sum status)
pch_sum_expect("another compiler" DIFFERENT)
pch_sum_case(f "#include <no_such_header_anywhere>\n" "-std=c++20;-O1" 14 sum status)
pch_sum_expect("a failed compile leaves no sum" FAILED)

# A header rebuilt in place: an edit gets the new text's sum, a failed rebuild leaves none.
pch_sum_case(a "${header}#include <cstddef>\n" "-std=c++20;-O1" 14 sum status)
pch_sum_expect("a header rebuilt after an edit" DIFFERENT)
pch_sum_case(a "#include <no_such_header_anywhere>\n" "-std=c++20;-O1" 14 sum status)
pch_sum_expect("a failed rebuild removes the old sum" FAILED)

# The header's target compiles an empty stub file too: it compiles, and gets no sum.
file(WRITE "${WORK}/stub/stub.cpp" "// empty\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/stub -DBINARY_DIR=${WORK}/stub -DCOMPILER_VERSION=14 -P ${SCRIPT} --
          ${COMPILER} -c ${WORK}/stub/stub.cpp -o stub.o
  WORKING_DIRECTORY "${WORK}/stub" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/stub/stub.o" OR EXISTS "${WORK}/stub/stub.o.sum")
  message(SEND_ERROR "pch sum: the stub file (status ${status})")
endif()

file(REMOVE_RECURSE "${WORK}")
