# The Debian package: `cpack -G DEB` in any native build folder, whatever its
# prefix (tools/build-deb makes a Release one for /usr). One package with the
# program, the library, its header and development files, the man pages, the
# completions and the documents; its dependencies come from dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME tavlek)
set(CPACK_PACKAGE_VENDOR "The TAVLEK authors")
# No list address exists yet: .invalid says so, and is a well-formed host.
set(CPACK_PACKAGE_CONTACT "The TAVLEK authors <tavlek@tavlek.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Start menu groups and shortcuts of Wine prefixes, from Linux")
# One string (a list would reach the control file with its semicolons), in
# lines that Debian's tools show unbroken.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "tavlek makes and removes the Start menu program groups and shortcuts\n"
    "(.lnk files) of a Wine prefix from the Linux command line, one command at\n"
    "a time or from a setup script, with an install log that uninstall takes\n"
    "back, and gives them entries in the desktop menu. libtavlek is the library\n"
    "that it loads, with its header, pkg-config and CMake files for other hosts.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The library's folder is ldconfig's: the trigger runs it after any package's
# change. (cpack's own postinst and postrm call it too, and cannot be left out.)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/deb/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)

# A native package's changelog, compressed as Debian keeps it (no name or
# time stamp in the gzip header, so every build gives the same bytes).
set(TAVLEK_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${TAVLEK_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${TAVLEK_BASH} -c "'${TAVLEK_GZIP}' -9n < '${CMAKE_SOURCE_DIR}/packaging/deb/changelog' > '${TAVLEK_CHANGELOG}'"
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/deb/changelog
  VERBATIM)
add_custom_target(tavlek_changelog ALL DEPENDS ${TAVLEK_CHANGELOG})
install(FILES ${TAVLEK_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})
