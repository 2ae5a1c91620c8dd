cmake_minimum_required(VERSION 3.25)
# Runs one command as ctest's caller would and checks what it did.
#   PROGRAM        the program
#   ARGS           its arguments, separated by '|' (a ';' would split the ctest command)
#   EXPECT_EXIT    the exit status it must return
#   EXPECT_STDOUT  a file whose bytes stdout must equal (optional)
#   STDOUT_REGEX   a regex stdout must match (optional)
#   STDERR_REGEX   a regex stderr must match; without it stderr must be empty
#   ACTUAL         where to leave stdout when it differs from EXPECT_STDOUT
#   EMULATOR       what runs the program when it was cross-built (wine for the .exe), optional
#   STDOUT_FILE    where stdout goes instead (/dev/full, say); stdout then reads as empty
string(REPLACE "|" ";" arguments "${ARGS}")
string(REPLACE "|" ";" emulator "${EMULATOR}")
# A Windows program run on another system without an emulator named goes through wine.
if(NOT emulator AND PROGRAM MATCHES "\\.exe$" AND NOT CMAKE_HOST_WIN32)
  find_program(wine wine REQUIRED)
  set(emulator ${wine})
endif()
if(DEFINED STDOUT_FILE)
  execute_process(COMMAND ${emulator} "${PROGRAM}" ${arguments}
                  RESULT_VARIABLE status
                  OUTPUT_FILE "${STDOUT_FILE}"
                  ERROR_VARIABLE err)
  set(out "")
else()
  execute_process(COMMAND ${emulator} "${PROGRAM}" ${arguments}
                  RESULT_VARIABLE status
                  OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
endif()
# A Windows program writes CRLF line ends; the expectations are written with LF.
if(PROGRAM MATCHES "\\.exe$")
  string(REPLACE "\r\n" "\n" out "${out}")
  string(REPLACE "\r\n" "\n" err "${err}")
endif()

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
