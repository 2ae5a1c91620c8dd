cmake_minimum_required(VERSION 3.25)
# Runs one command as ctest's caller would and checks what it did.
#   PROGRAM        the program
#   ARGS           its arguments, separated by '|' (a ';' would split the ctest command)
#   EXPECT_EXIT    the exit status it must return
#   EXPECT_STDOUT  a file whose bytes stdout must equal (optional)
#   STDOUT_REGEX   a regex stdout must match (optional)
#   STDERR_REGEX   a regex stderr must match; without it stderr must be empty
#   ACTUAL         where to leave stdout when it differs from EXPECT_STDOUT
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND "${PROGRAM}" ${arguments}
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)

set(problems "")
if(NOT status STREQUAL EXPECT_EXIT)
  string(APPEND problems "exit status ${status}, expected ${EXPECT_EXIT}\n")
endif()
if(DEFINED EXPECT_STDOUT)
  file(READ "${EXPECT_STDOUT}" expected)
  if(NOT out STREQUAL expected)
    file(WRITE "${ACTUAL}" "${out}")
    string(APPEND problems "stdout differs from ${EXPECT_STDOUT}; it is in ${ACTUAL}\n")
  endif()
endif()
if(DEFINED STDOUT_REGEX AND NOT out MATCHES "${STDOUT_REGEX}")
  string(APPEND problems "stdout does not match '${STDOUT_REGEX}':\n${out}\n")
endif()
if(DEFINED STDERR_REGEX)
  if(NOT err MATCHES "${STDERR_REGEX}")
    string(APPEND problems "stderr does not match '${STDERR_REGEX}':\n${err}\n")
  endif()
elseif(NOT err STREQUAL "")
  string(APPEND problems "unexpected stderr:\n${err}\n")
endif()

if(problems)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}\n${problems}")
endif()
