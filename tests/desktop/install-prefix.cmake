# Lays a fresh install of the build tree BUILD into PREFIX and builds the desktop's MIME database there,
# as a user's update-mime-database after a per-user install does.
#   cmake -DCMAKE_COMMAND=... -DBUILD=<build tree> -DPREFIX=<folder> -DUPDATE_MIME=<program> -P install-prefix.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
if(NOT UPDATE_MIME)
  message(FATAL_ERROR "update-mime-database is missing: run scripts/install-deps")
endif()
execute_process(COMMAND ${UPDATE_MIME} ${PREFIX}/share/mime RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "update-mime-database failed: ${result}")
endif()
