# Each target sees only the parts it may: it gets a folder in the build tree
# holding links to just those parts, and that folder (never the repository's
# root) goes on its include path. An include of any other part then fails to
# compile, and includes keep their spelling ("lnk/link.h").
#
#   tavlek_include_view(<target> <PRIVATE|PUBLIC|INTERFACE> [NAME <name>]
#                       [PARTS <folder>...] [HEADERS_OF <folder>...])
#
# PARTS are folders of the source tree, seen whole ("tests/support" keeps its
# path). HEADERS_OF are seen by their top-level headers only, not their
# subfolders. A target may have a PRIVATE view for itself and an INTERFACE
# one for others: NAME tells them apart.
function(tavlek_include_view target scope)
  cmake_parse_arguments(ARG "" "NAME" "PARTS;HEADERS_OF" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  set(view ${CMAKE_BINARY_DIR}/include-views/${ARG_NAME})
  file(REMOVE_RECURSE ${view})  # a part taken off the list goes from the view
  file(MAKE_DIRECTORY ${view})
  foreach(part IN LISTS ARG_PARTS)
    get_filename_component(parent ${view}/${part} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${part} ${view}/${part} SYMBOLIC)
  endforeach()
  foreach(part IN LISTS ARG_HEADERS_OF)
    file(MAKE_DIRECTORY ${view}/${part})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${part}/*.h)
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${view}/${part}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} ${view})
endfunction()
