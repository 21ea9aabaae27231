# The Debian package: `cpack -G DEB` in a build folder configured for /usr
# (tools/build-deb does both). One package with the program, the library,
# its header and development files, the man pages and the completions; its
# dependencies come from dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME tavlek)
set(CPACK_PACKAGE_VENDOR "The TAVLEK developers")
set(CPACK_PACKAGE_CONTACT "The TAVLEK developers <tavlek@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Start menu groups and shortcuts of Wine prefixes, from Linux")
set(CPACK_PACKAGE_DESCRIPTION
    "tavlek makes and removes the Start menu program groups and shortcuts (.lnk files) of a Wine prefix from the Linux "
    "command line, one command at a time or from a setup script, with an install log that uninstall takes back. "
    "libtavlek is the library that it loads, with its header, pkg-config and CMake files for other hosts.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
