# What `cmake --install <build> --prefix <P>` puts in place: the programs, libraries, plug-ins
# and demo data the game's road runs, in <P>/lib/orvo laid out as the build folder lays them out
# (bin/ and data/demo/), so that they find each other relative to themselves as they do there;
# the scripts that run them (<P>/lib/orvo/scripts); the command <P>/bin/orvo; and a desktop entry
# with its icon, drawn by the demo generator. The installed tree is only read: the player's files
# go to the XDG folders, a run's to its own folder.
include(GNUInstallDirs)
set(ORVO_INSTALL_TREE ${CMAKE_INSTALL_LIBDIR}/orvo)
set(ORVO_INSTALL_BIN ${ORVO_INSTALL_TREE}/bin)

# Installed programs and libraries find theirs beside them, as in the build.
set_target_properties(Game launch orvo_server orvo_gamestart OrvoGL orvo_kernel orvo_gui
  ${ORVO_DEMO_PLUGINS} OrvoPlugin_Render OrvoPlugin_RenderGL PROPERTIES INSTALL_RPATH "$ORIGIN")
# The kernel is also the Python module halm/orvo.so, a link one folder below it.
set_property(TARGET orvo_kernel APPEND PROPERTY INSTALL_RPATH "$ORIGIN/..")

install(TARGETS Game launch orvo_server orvo_gamestart RUNTIME DESTINATION ${ORVO_INSTALL_BIN})
install(TARGETS OrvoGL orvo_kernel orvo_gui ${ORVO_DEMO_PLUGINS}
  LIBRARY DESTINATION ${ORVO_INSTALL_BIN} RUNTIME DESTINATION ${ORVO_INSTALL_BIN})
install(TARGETS OrvoPlugin_Render OrvoPlugin_RenderGL LIBRARY DESTINATION ${ORVO_INSTALL_BIN}/Render)
# The Python package, the font folder (links to Debian's fonts) and the server's data, as the
# build makes them beside the programs; the demo data with its relative links to the plug-ins.
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/halm ${CMAKE_BINARY_DIR}/bin/fonts DESTINATION ${ORVO_INSTALL_BIN})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/tools/server/data/ DESTINATION ${ORVO_INSTALL_BIN}/server-data)
install(DIRECTORY ${ORVO_DEMO_DIR}/ DESTINATION ${ORVO_INSTALL_TREE}/data/demo)

install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/run.sh ${CMAKE_SOURCE_DIR}/scripts/launch.sh
  DESTINATION ${ORVO_INSTALL_TREE}/scripts)
file(GLOB ORVO_ROAD_SCRIPTS ${CMAKE_SOURCE_DIR}/scripts/*.script)
install(FILES ${ORVO_ROAD_SCRIPTS} DESTINATION ${ORVO_INSTALL_TREE}/scripts)
configure_file(${CMAKE_CURRENT_LIST_DIR}/install/orvo.in ${CMAKE_BINARY_DIR}/install/orvo @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/orvo DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry names the command and the icon by their installed paths, so that it works
# wherever the prefix is (written as the installation runs, which knows the prefix).
install(FILES ${ORVO_DEMO_DIR}/icons/orvo.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(CODE "
  set(ORVO_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/orvo\")
  set(ORVO_ICON \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps/orvo.png\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/install/orvo.desktop.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/orvo.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/orvo.desktop\")
")
