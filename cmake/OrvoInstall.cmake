# What `cmake --install <build> --prefix <P>` puts in place: the programs, libraries, plug-ins
# and demo data the game's road runs (CMakeLists.txt's ORVO_PLAY_* lists, which `make run`
# builds), in <P>/<libdir>/orvo laid out as the build folder lays them out (bin/ and data/demo/),
# so that they find each other relative to themselves as they do there; the scripts that run
# them (<P>/<libdir>/orvo/scripts); the command <P>/bin/orvo; a desktop entry with its icon, drawn
# by the demo generator; and, beside the documentation, the list of libraries the programs open
# while they run. The installed tree is only read: the player's files go to the XDG folders, a
# run's to its own folder. <libdir> is GNUInstallDirs': lib/x86_64-linux-gnu for /usr on Debian,
# lib elsewhere.
# The documentation's folder is named after the command, as a package's is, unless given.
if(NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR share/doc/orvo)
endif()
include(GNUInstallDirs)
set(ORVO_INSTALL_TREE ${CMAKE_INSTALL_LIBDIR}/orvo)
set(ORVO_INSTALL_BIN ${ORVO_INSTALL_TREE}/bin)

# Installed programs and libraries find theirs beside them, as in the build; the render
# plug-ins, in Render/, and the kernel as the Python module halm/orvo.so (a link one folder
# below it) find them one folder up.
set_target_properties(${ORVO_PLAY_PROGRAMS} ${ORVO_PLAY_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_property(TARGET orvo_kernel APPEND PROPERTY INSTALL_RPATH "$ORIGIN/..")
set_target_properties(${ORVO_PLAY_RENDERERS} PROPERTIES INSTALL_RPATH "$ORIGIN/..")

install(TARGETS ${ORVO_PLAY_PROGRAMS} RUNTIME DESTINATION ${ORVO_INSTALL_BIN})
install(TARGETS ${ORVO_PLAY_LIBRARIES} LIBRARY DESTINATION ${ORVO_INSTALL_BIN} RUNTIME DESTINATION ${ORVO_INSTALL_BIN})
install(TARGETS ${ORVO_PLAY_RENDERERS} LIBRARY DESTINATION ${ORVO_INSTALL_BIN}/Render)
# The Python package, the font folder (links to Debian's fonts) and the server's data, as the
# build makes them beside the programs; the demo data with its relative links to the plug-ins.
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/halm ${CMAKE_BINARY_DIR}/bin/fonts DESTINATION ${ORVO_INSTALL_BIN})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/tools/server/data/ DESTINATION ${ORVO_INSTALL_BIN}/server-data)
install(DIRECTORY ${ORVO_DEMO_DIR}/ DESTINATION ${ORVO_INSTALL_TREE}/data/demo)

install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/run.sh ${CMAKE_SOURCE_DIR}/scripts/launch.sh
  DESTINATION ${ORVO_INSTALL_TREE}/scripts)
file(GLOB ORVO_ROAD_SCRIPTS ${CMAKE_SOURCE_DIR}/scripts/*.script)
install(FILES ${ORVO_ROAD_SCRIPTS} DESTINATION ${ORVO_INSTALL_TREE}/scripts)

# The command `orvo` is the tree's scripts/orvo, which finds the tree from where it lies itself;
# <P>/bin/orvo is a link to it, relative, so that it also runs from a staging folder (DESTDIR).
# Each file written at install time goes into the manifest (by its path without DESTDIR), as
# those the rules install do.
configure_file(${CMAKE_CURRENT_LIST_DIR}/install/orvo.in ${CMAKE_BINARY_DIR}/install/orvo @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/orvo DESTINATION ${ORVO_INSTALL_TREE}/scripts)
foreach(dir BINDIR LIBDIR DATADIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(ORVO_INSTALL_AT_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(ORVO_INSTALL_AT_${dir} "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
install(CODE "
  set(orvo_command \"\$ENV{DESTDIR}${ORVO_INSTALL_AT_BINDIR}/orvo\")
  file(RELATIVE_PATH orvo_target \"\$ENV{DESTDIR}${ORVO_INSTALL_AT_BINDIR}\"
       \"\$ENV{DESTDIR}${ORVO_INSTALL_AT_LIBDIR}/orvo/scripts/orvo\")
  message(STATUS \"Installing: \${orvo_command} -> \${orvo_target}\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${ORVO_INSTALL_AT_BINDIR}\")
  file(CREATE_LINK \"\${orvo_target}\" \"\${orvo_command}\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"${ORVO_INSTALL_AT_BINDIR}/orvo\")
")

# The libraries opened by dlopen, which ldd and dpkg-shlibdeps do not see, for a packager to
# name among the package's dependencies: one line each, its file, its Debian package (named
# after the file's soname), who opens it and what is lost without it.
set(ORVO_OPENED_LIBRARY_LINES "")
foreach(file ${ORVO_MOVIE_CODEC_FILES})
  string(REGEX REPLACE "\\.so\\.([0-9]+)$" "\\1" package ${file})
  string(APPEND ORVO_OPENED_LIBRARY_LINES
    "${file}|${package}|Game, for the first movie shown|movies stay blank (said once); the rest plays\n")
endforeach()
string(REPLACE "|" "\t" ORVO_OPENED_LIBRARY_LINES "${ORVO_OPENED_LIBRARY_LINES}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/install/opened-libraries.txt.in
  ${CMAKE_BINARY_DIR}/install/opened-libraries.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/opened-libraries.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop entry names the command and the icon by their installed paths, so that it works
# wherever the prefix is (written as the installation runs, which knows the prefix).
install(FILES ${ORVO_DEMO_DIR}/icons/orvo.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(CODE "
  set(ORVO_EXEC \"${ORVO_INSTALL_AT_BINDIR}/orvo\")
  set(ORVO_ICON \"${ORVO_INSTALL_AT_DATADIR}/icons/hicolor/256x256/apps/orvo.png\")
  set(orvo_entry \"\$ENV{DESTDIR}${ORVO_INSTALL_AT_DATADIR}/applications/orvo.desktop\")
  message(STATUS \"Installing: \${orvo_entry}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/install/orvo.desktop.in\" \"\${orvo_entry}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"${ORVO_INSTALL_AT_DATADIR}/applications/orvo.desktop\")
")
