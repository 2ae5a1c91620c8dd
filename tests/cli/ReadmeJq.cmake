cmake_minimum_required(VERSION 3.25)
# Runs the README's jq examples on the samples and a file that is missing, as a reader would,
# and checks what they list.
#   PROGRAM  tallyscope-report;  JQ  jq;  README  the README;  SAMPLES  the samples folder
file(STRINGS "${README}" lines REGEX "^    tallyscope-report --json samples/\\*\\.mek \\| jq -r '.*'$")
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "the README has ${count} jq examples, not the two this test knows")
endif()
file(GLOB samples "${SAMPLES}/*.mek")
list(SORT samples)
set(missing "${SAMPLES}/gone.mek")
set(expected "${SAMPLES}/atl2.mek\n${SAMPLES}/tbr1.mek\n" "${missing}: no such file\n")
foreach(i RANGE 1)
  list(GET lines ${i} line)
  string(REGEX REPLACE "^.*jq -r '(.*)'$" "\\1" filter "${line}")
  execute_process(COMMAND "${PROGRAM}" --json ${samples} ${missing}
                  COMMAND "${JQ}" -r "${filter}"
                  OUTPUT_VARIABLE out RESULTS_VARIABLE statuses)
  list(GET expected ${i} want)
  if(NOT out STREQUAL want OR NOT statuses STREQUAL "1;0")
    message(FATAL_ERROR "jq -r '${filter}' gave (statuses ${statuses}):\n${out}\nexpected:\n${want}")
  endif()
endforeach()
