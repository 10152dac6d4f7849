# lumeq_web_link_options(TARGET): how a program that links TARGET is linked for a page, for this
# tree's programs and for the installed web package alike. LUMEQ_WEB_JS_LIBRARIES lists the host's JavaScript (the generated constants, then
# web_host.js), wherever they are. The program ends through exit like the desktop's, so the page
# can tell; every wait of the host yields to the browser through ASYNCIFY.
# asyncify_remove.txt lists the code that never waits yet would be made ready to (slower and
# larger) only because it calls through pointers: FreeType, which never calls back into the
# program, memory allocation and the standard containers and streams, which call nothing that
# waits. Each line is a pattern of function names ('*' any text, '.' a space).
set(LUMEQ_WEB_ASYNCIFY_REMOVE ${CMAKE_CURRENT_LIST_DIR}/asyncify_remove.txt)

function(lumeq_web_link_options target)
  set(options)
  foreach(js ${LUMEQ_WEB_JS_LIBRARIES})
    list(APPEND options "--js-library=${js}")
  endforeach()
  list(APPEND options
    "SHELL:-s ASYNCIFY=1"
    "SHELL:-s ASYNCIFY_IMPORTS=['lumeq_web_wait_for_event']"
    "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
    "SHELL:-s ASYNCIFY_REMOVE=@${LUMEQ_WEB_ASYNCIFY_REMOVE}"
    "SHELL:-s EXIT_RUNTIME=1" "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s ENVIRONMENT=web" "SHELL:-s EXPORTED_RUNTIME_METHODS=[]"
    # The size the page downloads: optimised for it at link time too.
    -Oz)
  set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_OPTIONS ${options})
  # A change to the host's JavaScript must link the program again.
  set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_DEPENDS ${LUMEQ_WEB_JS_LIBRARIES}
               ${LUMEQ_WEB_ASYNCIFY_REMOVE})
endfunction()
