# Reads cmake/levels.txt into PIMOLA_LEVEL_FOLDERS (lowest first) and PIMOLA_LEVEL_<folder> (its rank).

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/levels.txt level_lines REGEX "^[a-z]")
set(PIMOLA_LEVEL_FOLDERS "")
set(rank 0)
foreach(line ${level_lines})
  string(REPLACE " " ";" folders "${line}")
  foreach(folder ${folders})
    list(APPEND PIMOLA_LEVEL_FOLDERS ${folder})
    set(PIMOLA_LEVEL_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# Refuses a link from `name` to a project folder of the same or a higher level.
function(pimola_check_levels name)
  foreach(dep ${ARGN})
    if(DEFINED PIMOLA_LEVEL_${dep})
      if(NOT PIMOLA_LEVEL_${dep} LESS PIMOLA_LEVEL_${name})
        message(FATAL_ERROR "levels: ${name}/ may not link ${dep}/ (level ${PIMOLA_LEVEL_${dep}} is not below "
                            "${PIMOLA_LEVEL_${name}}; see cmake/levels.txt)")
      endif()
    endif()
  endforeach()
endfunction()
