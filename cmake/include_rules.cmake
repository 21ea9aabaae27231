# The rules of who sees whom, proved: each row is a one-line file that
# includes a header through a target's include path. A forbidden header must
# fail to be found; an allowed one (the row's control) must be found, so a
# rule cannot pass only because the check itself is broken.
#
# target | header | allowed
set(TAVLEK_INCLUDE_RULES
  # host-services sees include/, lnk/, prefix/ and itself only.
  tavlek_host_services   host-services/${TAVLEK_PLATFORM}/errors.h  yes
  tavlek_host_services   tavlek.h                                   yes
  tavlek_host_services   platform/files.h                           no
  tavlek_host_services   menu/menu_store.h                          no
  tavlek_host_services   cli/session.h                              no
  tavlek_host_services   boundary/set_up.h                          no
  # host-cli sees host-services' headers, never its backend.
  tavlek_host_objects    host-services/host_table.h                 yes
  tavlek_host_objects    host-services/${TAVLEK_PLATFORM}/errors.h  no
  tavlek_host_objects    platform/files.h                           no
  tavlek_host_objects    items/add_item.h                           no
  # The modules below the boundary never see it.
  tavlek_module_objects  platform/files.h                           yes
  tavlek_module_objects  boundary/set_up.h                          no
  tavlek_boundary_objects boundary/set_up.h                         yes
)
if(NOT WIN32)
  list(APPEND TAVLEK_INCLUDE_RULES
    tavlek_host_services lnk/link.h                                 yes
    tavlek_host_services prefix/code_page.h                         yes
    # The desktop menu sees nothing of the project.
    tavlek_menu          menu/menu_store.h                          yes
    tavlek_menu          prefix/code_page.h                         no
    tavlek_menu          tavlek.h                                   no
    tavlek_menu          platform/text.h                            no
    # The benchmarks reach the host only through its services.
    tavlek_bench         host-services/host_table.h                 yes
    tavlek_bench         host-services/posix/errors.h               no
    tavlek_bench         cli/session.h                              no
    tavlek_bench         report/json.h                              no
  )
endif()

set(rule_folder ${CMAKE_BINARY_DIR}/include-rules)
file(MAKE_DIRECTORY ${rule_folder})
list(LENGTH TAVLEK_INCLUDE_RULES rule_words)
math(EXPR last "${rule_words} - 1")
foreach(index RANGE 0 ${last} 3)
  math(EXPR header_index "${index} + 1")
  math(EXPR allowed_index "${index} + 2")
  list(GET TAVLEK_INCLUDE_RULES ${index} target)
  list(GET TAVLEK_INCLUDE_RULES ${header_index} header)
  list(GET TAVLEK_INCLUDE_RULES ${allowed_index} allowed)
  string(MAKE_C_IDENTIFIER "${target}_${header}" stem)
  file(WRITE ${rule_folder}/${stem}.cpp "#include \"${header}\"\n")
  if(allowed)
    set(name "include_rule.${target}.sees.${header}")
  else()
    set(name "include_rule.${target}.never_sees.${header}")
  endif()
  # Preprocessing is enough: it is where an include is found or not.
  add_test(NAME ${name}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -E -o /dev/null
                   "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>" ${rule_folder}/${stem}.cpp
           COMMAND_EXPAND_LISTS)
  if(NOT allowed)
    string(REPLACE "." "\\." pattern "${header}")
    # gcc's words and clang's: the header itself is what was not found.
    set_tests_properties(${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${pattern}'?(: No such file| file not found)")
  endif()
endforeach()
