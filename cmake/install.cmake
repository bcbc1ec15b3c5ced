# `cmake --install`: the program in bin/, its data in share/zerk/ (where it looks when its
# own folder has none), a desktop entry and the forge's icons in the usual places. The
# installed folders may be read-only: a player's preferences go to the config folder.
include(GNUInstallDirs)

install(TARGETS zerk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Everything the forge wrote (the window icon too), but the programs, the desktop icons
# and what a run from the build folder left.
install(DIRECTORY ${ZERK_GAME_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zerk
  PATTERN "zerk" EXCLUDE
  PATTERN "zerk-sim" EXCLUDE
  PATTERN "zerk-soak" EXCLUDE
  REGEX "/icons/[0-9]+(/.*)?$" EXCLUDE
  PATTERN "replay" EXCLUDE
  PATTERN "*.new" EXCLUDE)

foreach(size 32 48 64 128 256)
  install(FILES ${ZERK_GAME_DIR}/icons/${size}/zerk.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

install(FILES ${CMAKE_CURRENT_LIST_DIR}/zerk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The installation test installs this build into a scratch folder and plays from there.
if(TARGET zerk_e2e_tests)
  target_compile_definitions(zerk_e2e_tests PRIVATE
    ZERK_CMAKE_COMMAND="${CMAKE_COMMAND}" ZERK_BUILD_DIR="${CMAKE_BINARY_DIR}")
endif()
