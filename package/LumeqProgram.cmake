# lumeq_add_program(NAME [HELP text] source...): a Lumeq program from its sources, one of which
# defines int program_main(int argc, char** argv). HELP is the program's own paragraph of
# --help, printed under the usage line: what it animates and what it reads. A bracket argument
# keeps its lines as written:
#   lumeq_add_program(sorter HELP [[Sorts the numbers typed into its console ...]] main.cpp)
function(lumeq_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "HELP" "")
  if(NOT arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lumeq_add_program(${name}): give the program's source files, "
                        "one of them defining program_main")
  endif()
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE Lumeq::lumeq)
  set_target_properties(${name} PROPERTIES CXX_EXTENSIONS OFF)
  if(DEFINED arg_HELP)
    lumeq_program_help(${name} "${arg_HELP}")
  endif()
endfunction()

# Gives the program NAME the paragraph of --help: a source file of its own defines the function
# that start-up asks for it (the framework's default says nothing).
function(lumeq_program_help name text)
  string(STRIP "${text}" text)
  set(delimiter "lumeq_help")
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "lumeq_add_program(${name}): the HELP text may not hold )${delimiter}\"")
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_help_paragraph.cpp)
  file(WRITE ${source}.new
       "// Generated from the HELP argument of ${name}'s lumeq_add_program: its paragraph of --help.\n"
       "const char* program_help_paragraph() {\n"
       "  return R\"${delimiter}(${text}\n)${delimiter}\";\n"
       "}\n")
  # Written only when it changes, so that an unchanged paragraph compiles nothing again.
  configure_file(${source}.new ${source} COPYONLY)
  file(REMOVE ${source}.new)
  target_sources(${name} PRIVATE ${source})
endfunction()
