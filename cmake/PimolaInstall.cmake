# What `cmake --install` lays into its prefix, and nothing outside it: the program, its data folder where
# the program looks for it from an installed binary (../share/pimola/ from bin/), and the desktop's entry,
# MIME types and icon. No script runs at install time: the desktop's databases are updated by the user or
# the package manager (README).
include(GNUInstallDirs)

if(NOT PIMOLA_SANITIZE)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pimola
          PATTERN "README.md" EXCLUDE PATTERN "*.py" EXCLUDE)
  if(PIMOLA_GUI)
    # The example document the build writes (app/CMakeLists.txt).
    install(FILES ${CMAKE_BINARY_DIR}/app/data/examples/comic-page.pmp DESTINATION ${CMAKE_INSTALL_DATADIR}/pimola/examples)
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/pimola.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/pimola.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/pimola.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 16 22 24 32 48 64 128 256)
      install(FILES ${PROJECT_SOURCE_DIR}/data/icons/pimola-${size}.png
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pimola.png)
    endforeach()
  endif()
endif()
