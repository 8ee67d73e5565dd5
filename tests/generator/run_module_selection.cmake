# Configures the made-up plan of module_selection/ with several TARNWICK_WITHOUT_MODULES and
# checks which succeed and what they print.
# -DSOURCE=<repository> -DWORK=<scratch folder>
function(configure case without expect_success expected_output)
  set(build ${WORK}/${case})
  file(REMOVE_RECURSE ${build})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/tests/generator/module_selection -B ${build}
                          -DTARNWICK_SOURCE_DIR=${SOURCE} "-DTARNWICK_WITHOUT_MODULES=${without}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_success AND NOT status EQUAL 0)
    message(FATAL_ERROR "${case}: the configure step failed\n${out}${err}")
  elseif(NOT expect_success AND status EQUAL 0)
    message(FATAL_ERROR "${case}: the configure step succeeded\n${out}${err}")
  endif()
  string(REGEX REPLACE "[ \n]+" " " text "${out}${err}")
  if(NOT text MATCHES "${expected_output}")
    message(FATAL_ERROR "${case}: the output does not match '${expected_output}'\n${out}${err}")
  endif()
endfunction()

configure(missing_component "" FALSE
          "QtBinds binds classes, but the installed Qt lacks its component.s. NoSuchComponent. .*-DTARNWICK_WITHOUT_MODULES=QtBinds")
configure(left_out "QtBinds" TRUE "selected: .QtCore. left out: .qtbinds.")
configure(unknown_name "QtBinds;QtTypo" FALSE "TARNWICK_WITHOUT_MODULES names QtTypo, which is not a binding module")
