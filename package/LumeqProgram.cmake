# lumeq_add_program(NAME source...): a Lumeq program from its sources, one of which defines
# int program_main(int argc, char** argv).
function(lumeq_add_program name)
  if(NOT ARGN)
    message(FATAL_ERROR "lumeq_add_program(${name}): give the program's source files, "
                        "one of them defining program_main")
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE Lumeq::lumeq)
  set_target_properties(${name} PROPERTIES CXX_EXTENSIONS OFF)
endfunction()
