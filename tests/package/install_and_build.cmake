# The installed framework as a user outside this repository gets it: installs the build into a
# fresh prefix, checks that exactly the public headers are there, none of them private, and that
# each compiles from the prefix alone, then builds a copy of examples/bubblesort with
# find_package(Lumeq) and once more with pkg-config, and runs both builds with --headless. Run
# by CTest:
#   cmake -D BUILD_DIR=... -D SOURCE_DIR=... -D WORK_DIR=... -D CXX=... -P install_and_build.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR SOURCE_DIR WORK_DIR CXX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install_and_build.cmake needs -D ${var}=...")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed:\n${out}")
  endif()
endfunction()

include(${SOURCE_DIR}/package/public_headers.cmake)
# The list is closed under #include: name the header that is missing from it.
foreach(header ${LUMEQ_AUTHOR_HEADER} ${LUMEQ_PUBLIC_HEADERS})
  file(STRINGS ${SOURCE_DIR}/${header} includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT included IN_LIST LUMEQ_PUBLIC_HEADERS)
      message(FATAL_ERROR "${header} includes ${included}, which package/public_headers.cmake "
                          "does not list: add it there (and what it includes in turn)")
    endif()
  endforeach()
endforeach()

# And holds nothing private: a public header that needs one fails above, one listed by mistake here.
foreach(header ${LUMEQ_PUBLIC_HEADERS})
  if(header IN_LIST LUMEQ_PRIVATE_HEADERS OR header MATCHES "_internal\\.h$")
    message(FATAL_ERROR "package/public_headers.cmake lists ${header}, which is private to the framework: "
                        "a public header must name what it needs from it by declaration alone")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Only the public headers, all of them, and lumeq.h beside them.
file(GLOB_RECURSE installed RELATIVE ${prefix}/include/lumeq ${prefix}/include/lumeq/*)
list(SORT installed)
get_filename_component(author_header ${LUMEQ_AUTHOR_HEADER} NAME)
set(expected ${LUMEQ_PUBLIC_HEADERS} ${author_header})
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed headers:\n  ${installed}\nthe public list:\n  ${expected}\n"
                      "(after a change of the list, build again so that the install rules follow it)")
endif()

# The documents, where the README installed beside them says they are.
foreach(doc README.md writing-programs.md colors-and-fonts.md examples/bubblesort/CMakeLists.txt
            examples/bubblesort/numbers.txt)
  if(NOT EXISTS ${prefix}/share/doc/lumeq/${doc})
    message(FATAL_ERROR "share/doc/lumeq/${doc} is not installed")
  endif()
endforeach()

# Each header on its own, with nothing but the prefix to include from: a header that needs one
# that is not public, or forgets one of its own includes, fails here.
set(units)
foreach(header ${LUMEQ_PUBLIC_HEADERS})
  string(MAKE_C_IDENTIFIER ${header} unit)
  file(WRITE ${WORK_DIR}/headers/${unit}.cpp "#include \"${header}\"\n")
  list(APPEND units ${WORK_DIR}/headers/${unit}.cpp)
endforeach()
file(WRITE ${WORK_DIR}/headers/author_header.cpp "#include <lumeq/lumeq.h>\n")
list(APPEND units ${WORK_DIR}/headers/author_header.cpp)
run("compiling the installed headers" ${CXX} -std=c++20 -fsyntax-only -Wall -Wextra -Werror
    -I${prefix}/include/lumeq -I${prefix}/include ${units})

# The example, copied out of the repository, built and run by its own script.
file(COPY ${SOURCE_DIR}/examples/bubblesort DESTINATION ${WORK_DIR})
set(example ${WORK_DIR}/bubblesort)
run("examples/bubblesort/build.sh" ${CMAKE_COMMAND} -E env CXX=${CXX} bash ${example}/build.sh ${prefix}
    ${WORK_DIR}/build --headless)

# And by hand, with the flags pkg-config gives.
file(GLOB sources ${example}/*.cpp)
run("pkg-config" ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig
    pkg-config --cflags --libs lumeq)
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig
                pkg-config --cflags --libs lumeq OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(flags UNIX_COMMAND "${flags}")
run("building the example with pkg-config" ${CXX} ${sources} -o ${WORK_DIR}/bubblesort-pkg-config ${flags})
# Both builds run to the end of the sort with no display: --headless exits with 0 once the
# program only waits, and a clean run writes nothing to standard output or error.
foreach(program ${WORK_DIR}/build/bubblesort ${WORK_DIR}/bubblesort-pkg-config)
  execute_process(COMMAND ${program} --headless INPUT_FILE ${example}/numbers.txt TIMEOUT 120
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result STREQUAL "0" OR NOT out STREQUAL "" OR NOT err STREQUAL "")
    message(FATAL_ERROR "${program} --headless < numbers.txt: exit ${result}\n"
                        "standard output:\n${out}\nstandard error:\n${err}")
  endif()
endforeach()
# The paragraph given to lumeq_add_program's HELP heads the installed build's --help.
execute_process(COMMAND ${WORK_DIR}/build/bubblesort --help RESULT_VARIABLE result OUTPUT_VARIABLE out)
string(FIND "${out}" "Usage: bubblesort [OPTION]...\nAnimates a bubble sort" at)
if(NOT result EQUAL 0 OR NOT at EQUAL 0)
  message(FATAL_ERROR "bubblesort --help: exit ${result}, and not its own paragraph first:\n${out}")
endif()
message(STATUS "installed into ${prefix}; built ${WORK_DIR}/build/bubblesort and ${WORK_DIR}/bubblesort-pkg-config")
