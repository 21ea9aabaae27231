# What `cmake --install` puts where. Natively: the program, the library with
# its SONAME, the header, pkg-config and CMake package files, the man pages,
# the shell completions and the documents. For Windows: TAVLEK.dll and
# tavlek.exe side by side in bin, the import library and the .def in lib.
# A folder that depends on the prefix is chosen when installing, from the
# prefix then in force: `cpack` installs for /usr from a build configured for
# any prefix, and must give the package that a /usr build gives.
if(NOT WIN32 AND CMAKE_LIBRARY_ARCHITECTURE)
  # Debian's multiarch folder for every prefix: ld.so, pkg-config and CMake
  # search it below /usr/local and /usr alike. A folder the user gave stays;
  # GNUInstallDirs' "lib" for a prefix other than /usr does not.
  get_property(TAVLEK_LIBDIR_HELP CACHE CMAKE_INSTALL_LIBDIR PROPERTY HELPSTRING)
  if(NOT DEFINED CMAKE_INSTALL_LIBDIR OR (CMAKE_INSTALL_LIBDIR STREQUAL "lib" AND
                                          TAVLEK_LIBDIR_HELP STREQUAL "Object code libraries (lib)"))
    set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (LIBDIR)" FORCE)
  endif()
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TAVLEK_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tavlek)

install(TARGETS tavlek EXPORT TavlekTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
target_include_directories(tavlek INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(FILES include/tavlek.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The program loads the library at run time; its RUNPATH leads from bin to
# the library folder, so an installed tavlek finds it wherever the tree lies.
install(TARGETS tavlek_host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT WIN32)
  file(RELATIVE_PATH TAVLEK_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  # Built with that RUNPATH too: the placeholder CMake would otherwise give the
  # build tree's program is a row of empty entries, which the loader takes for
  # the current folder.
  set_target_properties(tavlek_host PROPERTIES INSTALL_RPATH "$ORIGIN/${TAVLEK_BIN_TO_LIB}"
                                               BUILD_WITH_INSTALL_RPATH ON)
endif()

if(WIN32)
  install(FILES boundary/TAVLEK.def DESTINATION ${CMAKE_INSTALL_LIBDIR})
  set(TAVLEK_PC_LIBRARY TAVLEK)
else()
  set(TAVLEK_PC_LIBRARY tavlek)
endif()

# tavlek.pc names the prefix it is installed to. It is written straight into
# place: installs for two prefixes may run at once from one build.
install(CODE "
  set(CMAKE_INSTALL_LIBDIR [[${CMAKE_INSTALL_LIBDIR}]])
  set(CMAKE_INSTALL_INCLUDEDIR [[${CMAKE_INSTALL_INCLUDEDIR}]])
  set(PROJECT_VERSION [[${PROJECT_VERSION}]])
  set(TAVLEK_PC_LIBRARY [[${TAVLEK_PC_LIBRARY}]])
  set(TAVLEK_LICENSE [[${TAVLEK_LICENSE}]])
  set(tavlek_pc \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/tavlek.pc\")
  message(STATUS \"Installing: \$ENV{DESTDIR}\${tavlek_pc}\")
  configure_file([[${CMAKE_CURRENT_SOURCE_DIR}/packaging/tavlek.pc.in]] \"\$ENV{DESTDIR}\${tavlek_pc}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\$ENV{DESTDIR}\${tavlek_pc}\")")

# The user service of `menu watch`, below lib/ (no multiarch folder: systemd
# looks in <prefix>/lib/systemd/user), naming the program of the prefix in
# force when installing.
if(NOT WIN32)
  install(CODE "
    set(TAVLEK_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavlek\")
    set(tavlek_unit \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/tavlek-menu-watch.service\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${tavlek_unit}\")
    configure_file([[${CMAKE_CURRENT_SOURCE_DIR}/packaging/tavlek-menu-watch.service.in]] \"\$ENV{DESTDIR}\${tavlek_unit}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\$ENV{DESTDIR}\${tavlek_unit}\")")
endif()

install(EXPORT TavlekTargets NAMESPACE Tavlek:: DESTINATION ${TAVLEK_CMAKE_PACKAGE_DIR})
configure_package_config_file(packaging/TavlekConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/TavlekConfig.cmake
  INSTALL_DESTINATION ${TAVLEK_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TavlekConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TavlekConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/TavlekConfigVersion.cmake
  DESTINATION ${TAVLEK_CMAKE_PACKAGE_DIR})

# The licence as Debian keeps it (DEP-5), for every install alike.
install(FILES README.md ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

if(TAVLEK_TESTS AND WIN32)
  enable_testing()
  add_test(NAME install_staged
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-install-windows ${CMAKE_BINARY_DIR} ${CMAKE_INSTALL_PREFIX})
elseif(TAVLEK_TESTS AND NOT TAVLEK_SANITIZE)
  enable_testing()
  # A sanitized library would need a sanitized consumer; the plain build is the one that is installed.
  add_test(NAME install_staged
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-install ${CMAKE_BINARY_DIR} ${CMAKE_INSTALL_PREFIX}
            ${CMAKE_INSTALL_LIBDIR})
  # The package that cpack makes of this build, whatever its prefix, is Debian's.
  add_test(NAME package_deb COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-deb ${CMAKE_BINARY_DIR})
  # cpack first brings the build up to date, which must not meet an install reading it.
  set_tests_properties(install_staged package_deb PROPERTIES RESOURCE_LOCK tavlek_build_install)
endif()
