# The licence, from LICENSE at the root: its SPDX name for the program's
# --version, tavlek.pc and the CMake package, and the Debian copyright file
# (DEP-5, where the same licence is called Expat) made from its text.
set(TAVLEK_LICENSE MIT)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE TAVLEK_LICENSE_TEXT)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" TAVLEK_COPYRIGHT_LINE "${TAVLEK_LICENSE_TEXT}")
set(TAVLEK_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${TAVLEK_LICENSE_TEXT}" "Permission is hereby granted" TAVLEK_LICENSE_BODY_AT)
if(TAVLEK_COPYRIGHT STREQUAL "" OR TAVLEK_LICENSE_BODY_AT EQUAL -1)
  message(FATAL_ERROR "LICENSE is not the MIT licence with a copyright line")
endif()
# DEP-5 continues a field on lines that begin with a blank; an empty line is " .".
string(SUBSTRING "${TAVLEK_LICENSE_TEXT}" ${TAVLEK_LICENSE_BODY_AT} -1 TAVLEK_LICENSE_BODY)
string(STRIP "${TAVLEK_LICENSE_BODY}" TAVLEK_LICENSE_BODY)
string(REPLACE "\n\n" "\n.\n" TAVLEK_LICENSE_BODY "${TAVLEK_LICENSE_BODY}")
string(REPLACE "\n" "\n " TAVLEK_LICENSE_BODY " ${TAVLEK_LICENSE_BODY}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
