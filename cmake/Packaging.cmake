# Installing and packaging: `cmake --install` puts the programs, the desktop entry, the MIME
# type and the icons under the prefix; `cpack -G DEB` builds a Debian package of the same.
# Included from the top-level CMakeLists.txt after the source directories.

# The Windows build packs the terminal tool into a zip instead.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/PackagingWindows.cmake)
  return()
endif()

if(TALLY_GUI)
  # The desktop files come from the program's own code (ShellFileType) and its icon drawings.
  add_executable(tallyscope-shellfiles ${PROJECT_SOURCE_DIR}/packaging/ShellFilesTool.cpp)
  target_link_libraries(tallyscope-shellfiles PRIVATE platform version)

  set(tally_shell_files ${PROJECT_BINARY_DIR}/shellfiles/share)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/shellfiles/written
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${tally_shell_files}
    COMMAND tallyscope-shellfiles ${tally_shell_files}
    COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/shellfiles/written
    DEPENDS tallyscope-shellfiles
    COMMENT "Writing the desktop entry, MIME type and icons")
  add_custom_target(shellfiles ALL DEPENDS ${PROJECT_BINARY_DIR}/shellfiles/written)

  install(DIRECTORY ${tally_shell_files}/ DESTINATION ${CMAKE_INSTALL_DATADIR})

  # A real install refreshes the desktop's databases; a staged one (DESTDIR, or cpack,
  # whose package triggers do it on the target system) does not.
  set(tally_update_databases [[
    if("$ENV{DESTDIR}" STREQUAL "" AND NOT "$ENV{TALLY_PACKAGING}")
      find_program(tally_update_mime update-mime-database)
      find_program(tally_update_desktop update-desktop-database)
      if(tally_update_mime)
        execute_process(COMMAND ${tally_update_mime} "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/mime")
      endif()
      if(tally_update_desktop)
        execute_process(COMMAND ${tally_update_desktop} "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/applications")
      endif()
      # An icon cache that is there already would hide the new icons until it is rebuilt.
      find_program(tally_update_icons gtk-update-icon-cache)
      if(tally_update_icons AND EXISTS "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/icons/hicolor/icon-theme.cache")
        execute_process(COMMAND ${tally_update_icons} -q -t -f "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/icons/hicolor")
      endif()
    endif()
  ]])
  string(CONFIGURE "${tally_update_databases}" tally_update_databases @ONLY)
  install(CODE "${tally_update_databases}")
endif()

# The licence, where Debian keeps a package's copyright notice.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallyscope RENAME copyright)

set(CPACK_PACKAGE_NAME tallyscope)
set(CPACK_PACKAGE_VENDOR ${TALLY_MAKER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Tallyscope opens the mech variant files (.mek) of MW2 Mercenaries and shows\nthe loadout of each: chassis, structure, equipment, weapons and ammunition,\nwith weights, critical slots and what is left.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tallyscope maintainers <maintainers@tallyscope.invalid>" CACHE STRING
    "Maintainer named in the packages")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackagingProject.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
# The linked libraries come from dpkg-shlibdeps (package dpkg-dev), libqt6svg6 among them,
# which also holds the SVG plugins; Qt loads its platform plugins at run time, which
# dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")

include(CPack)
