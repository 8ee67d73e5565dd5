# Runs a program (tarnwick-run, or Python for a check script) on one script and checks its exit
# status and output; a run that hangs fails after two minutes, and so does a line of output
# with "should not run", which a script prints where it must have ended already.
# -DRUNNER=... -DSCRIPT=... -DEXPECTED_STATUS=N (or CMake's text for a killed process) -DEXPECTED_OUTPUT=regex [-DARGS="a;b"]
# [-DEXPECTED_STDOUT=the whole standard output] [-DUNEXPECTED_STDERR=regex standard error must not match]
execute_process(COMMAND ${RUNNER} ${SCRIPT} ${ARGS} TIMEOUT 120
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL EXPECTED_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECTED_OUTPUT}")
  message(FATAL_ERROR "output does not match '${EXPECTED_OUTPUT}'\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED EXPECTED_STDOUT AND NOT out STREQUAL EXPECTED_STDOUT)
  message(FATAL_ERROR "stdout is not '${EXPECTED_STDOUT}'\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED UNEXPECTED_STDERR AND err MATCHES "${UNEXPECTED_STDERR}")
  message(FATAL_ERROR "stderr holds '${CMAKE_MATCH_0}'\nstdout:\n${out}\nstderr:\n${err}")
endif()
if("${out}${err}" MATCHES "should not run[^\n]*")
  message(FATAL_ERROR "the script went on: '${CMAKE_MATCH_0}'\nstdout:\n${out}\nstderr:\n${err}")
endif()
