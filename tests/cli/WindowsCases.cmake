# The Windows tool's own cases, run under wine, which shows the Linux root as drive Z:: paths
# with a drive letter and backslashes, names in another letter case, and the reader's open
# that shares the file with nobody.

string(REPLACE "/" "\\" winSamples "Z:${samplesDir}")
string(REPLACE "\\" "\\\\" winSamplesRegex "${winSamples}")

# windows_case(NAME EXIT ARGS STDOUT_FILE STDOUT_REGEX STDERR_REGEX [PROGRAM]): as tool_case,
# with an optional file stdout must equal; the program is tallyscope-report unless given.
function(windows_case name exitStatus arguments stdoutFile stdoutRegex stderrRegex)
  set(program $<TARGET_FILE:tallyscope-report>)
  if(ARGC GREATER 6)
    set(program ${ARGV6})
  endif()
  set(definitions -DEMULATOR=${emulator} -DPROGRAM=${program} -DARGS=${arguments} -DEXPECT_EXIT=${exitStatus}
                  -DSTDOUT_REGEX=${stdoutRegex} -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/${name}.actual.txt)
  if(NOT stdoutFile STREQUAL "")
    list(APPEND definitions -DEXPECT_STDOUT=${stdoutFile})
  endif()
  if(NOT stderrRegex STREQUAL "")
    list(APPEND definitions -DSTDERR_REGEX=${stderrRegex})
  endif()
  add_test(NAME cli.windows.${name} COMMAND ${CMAKE_COMMAND} ${definitions} -P ${CMAKE_CURRENT_SOURCE_DIR}/RunTool.cmake
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()

# Names beyond ASCII: Windows hands them over as UTF-16, the tool works in UTF-8.
# A name outside every ANSI code page too (ж).
set(wideDir ${CMAKE_CURRENT_BINARY_DIR}/Ätlas)
file(REMOVE_RECURSE ${wideDir})
file(MAKE_DIRECTORY ${wideDir})
file(COPY_FILE ${samplesDir}/atl1.mek ${wideDir}/atlé-ж.mek)
string(REPLACE "/" "\\" winWideDir "Z:${wideDir}")
string(REPLACE "\\" "\\\\" winWideDirRegex "${winWideDir}")

# Holds a file open, sharing it with everyone, while another program runs.
add_executable(hold-open HoldOpen.cpp)

#            name               exit  arguments                                stdout file                stdout          stderr
windows_case(drive_letter       0     "${winSamples}\\atl1.mek"                "${goldenDir}/atl1.txt"    ""              "")
windows_case(mixed_separators   0     "Z:${samplesDir}\\jen1.mek"              "${goldenDir}/jen1.txt"    ""              "")
windows_case(relative_backslash 0     "samples\\tbr1.mek"                      "${goldenDir}/tbr1.txt"    ""              "")
windows_case(other_letter_case  0     "${winSamples}\\ATL1.MEK"                "${goldenDir}/atl1.txt"    ""              "")
windows_case(raw_drive_letter   0     "--raw|${winSamples}\\atl1.mek"          "${goldenDir}/atl1.raw.txt" ""             "")
windows_case(missing_backslash  1     "${winSamples}\\nosuchfile.mek"          ""                         "^$"            "^Unable to open ${winSamplesRegex}\\\\nosuchfile\\.mek: no such file\n$")
windows_case(tree_backslash     0     "--tree|${winSamples}"                   ""                         "^${winSamplesRegex}\\\\\n  ATLAS\n    [^\n]+ \\(atl1\\.mek\\)\n" "")
windows_case(tree_missing_drive 1     "--tree|Q:\\nowhere"                    ""                         "^$"            "^tallyscope-report: cannot list Q:\\\\nowhere: [^\n]+\n$")
windows_case(wide_names         0     "${winWideDir}\\atlé-ж.mek"             "${goldenDir}/atl1.txt"    ""              "")
windows_case(wide_names_tree    0     "--tree|${winWideDir}"                  ""                         "^${winWideDirRegex}\\\\\n  ATLAS\n    [^\n]+ \\(atlé-ж\\.mek\\)\n$" "")
windows_case(wide_names_missing 1     "${winWideDir}\\nosuchfile.mek"       ""                         "^$"            "^Unable to open ${winWideDirRegex}\\\\nosuchfile\\.mek: no such file\n$")
# A file another program holds open cannot be read: the report tool's open shares with nobody.
windows_case(held_open          1     "${winSamples}\\atl1.mek|$<TARGET_FILE:tallyscope-report>|${winSamples}\\atl1.mek"
                                      ""                         "^$"            "^Unable to open ${winSamplesRegex}\\\\atl1\\.mek: [^\n]+\n$"
                                      $<TARGET_FILE:hold-open>)
# The same holder with the tool on another file: only the held file is refused.
windows_case(held_open_other    0     "${winSamples}\\atl1.mek|$<TARGET_FILE:tallyscope-report>|${winSamples}\\jen1.mek"
                                      "${goldenDir}/jen1.txt"    ""              ""
                                      $<TARGET_FILE:hold-open>)

# The tool opens a file sharing it with nobody, so two runs on one sample at once could refuse
# each other (as they would on Windows): the cross build's tests take turns, every test of
# this directory, those added after this file too.
function(tally_serialise_cross_tests)
  get_property(crossTests DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY TESTS)
  # wine turns the arguments into UTF-16 by the locale's character set.
  set_tests_properties(${crossTests} PROPERTIES RESOURCE_LOCK samples ENVIRONMENT LC_ALL=C.UTF-8)
endfunction()
cmake_language(DEFER CALL tally_serialise_cross_tests)
