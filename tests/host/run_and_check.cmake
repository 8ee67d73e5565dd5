# Runs tarnwick-run on one script and checks its exit status and output.
# -DRUNNER=... -DSCRIPT=... -DEXPECTED_STATUS=N (or CMake's text for a killed process) -DEXPECTED_OUTPUT=regex [-DARGS="a;b"]
# A script that hangs fails here, with its output so far, rather than keeping the test running.
execute_process(COMMAND ${RUNNER} ${SCRIPT} ${ARGS}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status STREQUAL EXPECTED_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECTED_OUTPUT}")
  message(FATAL_ERROR "output does not match '${EXPECTED_OUTPUT}'\nstdout:\n${out}\nstderr:\n${err}")
endif()
