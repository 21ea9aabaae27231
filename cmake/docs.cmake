# Natively: the man pages and the shell completions. tavlek_docs, built from
# the host's command table, writes the commands, options and exit status of
# tavlek(1) and the three completions; scdoc makes the pages. A page or a
# completion that cannot be made fails the build.
if(WIN32)
  return()
endif()
include(GNUInstallDirs)
find_program(TAVLEK_SCDOC scdoc REQUIRED)
find_program(TAVLEK_BASH bash REQUIRED)
# Where zsh and fish are installed, their completions are read at build time too.
find_program(TAVLEK_ZSH zsh)
find_program(TAVLEK_FISH fish)
set(TAVLEK_SHELL_CHECKS COMMAND ${TAVLEK_BASH} -n ${CMAKE_BINARY_DIR}/doc/completions/tavlek)
if(TAVLEK_ZSH)
  list(APPEND TAVLEK_SHELL_CHECKS COMMAND ${TAVLEK_ZSH} -n ${CMAKE_BINARY_DIR}/doc/completions/_tavlek)
endif()
if(TAVLEK_FISH)
  # fish keeps its data below the home folder: the build's own, never the user's.
  set(TAVLEK_FISH_HOME ${CMAKE_BINARY_DIR}/doc/fish-home)
  list(APPEND TAVLEK_SHELL_CHECKS COMMAND ${CMAKE_COMMAND} -E env HOME=${TAVLEK_FISH_HOME}
       XDG_CONFIG_HOME=${TAVLEK_FISH_HOME} XDG_DATA_HOME=${TAVLEK_FISH_HOME}
       ${TAVLEK_FISH} --no-config -n ${CMAKE_BINARY_DIR}/doc/completions/tavlek.fish)
endif()

file(GLOB TAVLEK_DOCGEN_SOURCES CONFIGURE_DEPENDS host-cli/docgen/*.cpp)
add_executable(tavlek_docs ${TAVLEK_DOCGEN_SOURCES})
target_include_directories(tavlek_docs PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/host-cli)
target_link_libraries(tavlek_docs PRIVATE tavlek_host_objects)

set(TAVLEK_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(TAVLEK_MAN1 ${TAVLEK_DOC_DIR}/man1/tavlek.1)
set(TAVLEK_MAN3 ${TAVLEK_DOC_DIR}/man3/tavlek.3)
set(TAVLEK_BASH_COMPLETION ${TAVLEK_DOC_DIR}/completions/tavlek)
set(TAVLEK_ZSH_COMPLETION ${TAVLEK_DOC_DIR}/completions/_tavlek)
set(TAVLEK_FISH_COMPLETION ${TAVLEK_DOC_DIR}/completions/tavlek.fish)
set(TAVLEK_MAN_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/docs/man)

find_program(TAVLEK_GZIP gzip REQUIRED)
# scdoc writes what it could even when it fails: the page appears only whole.
# It is installed compressed, as Debian keeps man pages (gzip -n: the same
# bytes from every build).
function(tavlek_scdoc source page)
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVLEK_DOC_DIR}/man1 ${TAVLEK_DOC_DIR}/man3
    COMMAND ${TAVLEK_BASH} -c "set -o pipefail; '${TAVLEK_SCDOC}' < '${source}' > '${page}.part' && mv '${page}.part' '${page}'"
    COMMAND ${TAVLEK_BASH} -c "'${TAVLEK_GZIP}' -9n < '${page}' > '${page}.gz'"
    DEPENDS ${source} ${ARGN}
    COMMENT "scdoc: ${page}"
    VERBATIM)
endfunction()

add_custom_command(OUTPUT ${TAVLEK_DOC_DIR}/tavlek.1.scd
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVLEK_DOC_DIR}
  COMMAND tavlek_docs man ${TAVLEK_MAN_SOURCE}/tavlek.1.scd.in ${TAVLEK_DOC_DIR}/tavlek.1.scd
  DEPENDS tavlek_docs ${TAVLEK_MAN_SOURCE}/tavlek.1.scd.in
  VERBATIM)
tavlek_scdoc(${TAVLEK_DOC_DIR}/tavlek.1.scd ${TAVLEK_MAN1})
tavlek_scdoc(${TAVLEK_MAN_SOURCE}/tavlek.3.scd ${TAVLEK_MAN3})

add_custom_command(OUTPUT ${TAVLEK_BASH_COMPLETION} ${TAVLEK_ZSH_COMPLETION} ${TAVLEK_FISH_COMPLETION}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVLEK_DOC_DIR}/completions
  COMMAND tavlek_docs bash ${TAVLEK_BASH_COMPLETION}
  COMMAND tavlek_docs zsh ${TAVLEK_ZSH_COMPLETION}
  COMMAND tavlek_docs fish ${TAVLEK_FISH_COMPLETION}
  ${TAVLEK_SHELL_CHECKS}
  DEPENDS tavlek_docs
  COMMENT "shell completions from the command table"
  VERBATIM)

add_custom_target(tavlek_documents ALL
  DEPENDS ${TAVLEK_MAN1} ${TAVLEK_MAN3} ${TAVLEK_BASH_COMPLETION} ${TAVLEK_ZSH_COMPLETION} ${TAVLEK_FISH_COMPLETION})

install(FILES ${TAVLEK_MAN1}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TAVLEK_MAN3}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
install(FILES ${TAVLEK_BASH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# Debian's zsh reads vendor-completions below /usr, site-functions elsewhere;
# chosen when installing, so that cpack's install for /usr gets the first.
install(CODE "
  if(CMAKE_INSTALL_PREFIX MATCHES [[^/usr/?$]])
    set(tavlek_zsh_folder vendor-completions)
  else()
    set(tavlek_zsh_folder site-functions)
  endif()
  file(INSTALL [[${TAVLEK_ZSH_COMPLETION}]] TYPE FILE
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${tavlek_zsh_folder}\")")
install(FILES ${TAVLEK_FISH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
install(FILES docs/json.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
