cmake_minimum_required(VERSION 3.25)
# Regenerates one sample from its description and fails when the committed .mek differs:
# the samples must be what their descriptions say.
#   MEKGEN, DESCRIPTION, SAMPLE, OUTPUT (the freshly generated file)
execute_process(COMMAND "${MEKGEN}" "${DESCRIPTION}" "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mekgen failed on ${DESCRIPTION}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SAMPLE}" "${OUTPUT}" RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${SAMPLE} is not what ${DESCRIPTION} describes: run tools/make-samples.sh")
endif()
