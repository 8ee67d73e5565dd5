# Runs tarnwick-run on a script that writes into a fresh folder and ends, then runs it again to
# report what the first run left there, and checks that report. A line the writing run prints
# with "should not run" fails the test.
# -DRUNNER=... -DSCRIPT=... -DFOLDER=... -DEXPECTED_OUTPUT=regex [-DARGS="a;b", given to the writing run]
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${RUNNER} ${SCRIPT} write ${FOLDER} ${ARGS} TIMEOUT 120
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR "${out}${err}" MATCHES "should not run")
  message(FATAL_ERROR "writing run: exit status ${status} (or it went on where it should have ended)\n"
                      "stdout:\n${out}\nstderr:\n${err}")
endif()
execute_process(COMMAND ${RUNNER} ${SCRIPT} check ${FOLDER} TIMEOUT 120
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT "${out}" MATCHES "${EXPECTED_OUTPUT}")
  message(FATAL_ERROR "checking run: exit status ${status}, output does not match '${EXPECTED_OUTPUT}'\n"
                      "stdout:\n${out}\nstderr:\n${err}")
endif()
