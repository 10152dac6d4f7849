# lumeq_web_site_program(NAME): puts the page's program NAME into a site: NAME.js and NAME.wasm,
# its example inputs (the .txt files of its source folder) under programs/NAME/, and an entry
# for it in the site's programs.json; the page and its fonts come too. The site is
# LUMEQ_WEB_SITE (the build folder's site/ unless set), the entries LUMEQ_WEB_PROGRAM_ENTRIES;
# scripts/web build DIR sets both to the tree's, so the program joins the bundled ones.
set(LUMEQ_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH
    "The folder the page, the programs and their example inputs are written to")
set(LUMEQ_WEB_PROGRAM_ENTRIES "${CMAKE_BINARY_DIR}/site-programs" CACHE PATH
    "The folder of the programs' entries, of which the site's programs.json is made")

function(lumeq_web_site_program name)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LUMEQ_WEB_SITE})
  # The example inputs: the text files beside the program's sources, but the build's own.
  file(GLOB inputs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.txt)
  list(FILTER inputs EXCLUDE REGEX "/CMakeLists\\.txt$")
  set(folder programs/${name})
  set(names)
  foreach(path ${inputs})
    get_filename_component(input ${path} NAME)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy ${path} ${LUMEQ_WEB_SITE}/${folder}/${input} VERBATIM)
    list(APPEND names "\"${input}\"")
  endforeach()
  list(JOIN names ", " names)
  file(MAKE_DIRECTORY ${LUMEQ_WEB_PROGRAM_ENTRIES})
  file(CONFIGURE OUTPUT ${LUMEQ_WEB_PROGRAM_ENTRIES}/${name}.json CONTENT
       "{\"name\": \"${name}\", \"folder\": \"${folder}/\", \"examples\": [${names}]}\n")
  if(NOT TARGET lumeq_web_site)
    find_program(LUMEQ_PYTHON NAMES python3 REQUIRED)
    # At every build: the page, then programs.json from all the entries there are by then.
    add_custom_target(lumeq_web_site ALL
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${LUMEQ_WEB_DATA_DIR}/site ${LUMEQ_WEB_SITE}
      COMMAND ${LUMEQ_PYTHON} ${LUMEQ_WEB_DATA_DIR}/site_programs.py
              ${LUMEQ_WEB_PROGRAM_ENTRIES} ${LUMEQ_WEB_SITE}/programs.json
      COMMENT "Writing the page and the list of its programs into ${LUMEQ_WEB_SITE}" VERBATIM)
  endif()
  add_dependencies(lumeq_web_site ${name})
endfunction()
