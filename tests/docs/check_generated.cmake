# Whether a generated document is current: runs its generator and compares the output with the
# committed file. cmake -D TOOL=... -D DOC=... -D OUT=... -P check_generated.cmake
execute_process(COMMAND ${TOOL} OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${result})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${DOC} RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "${DOC} is not what the code's tables give; refresh it:\n  ${TOOL} > ${DOC}")
endif()
