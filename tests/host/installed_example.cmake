# Installs the build tree into a fresh prefix and uses it as a host would: checks what was
# installed, runs the installed tarnwick-run, then configures, builds and runs examples/host
# (a project of its own that only calls find_package(Tarnwick)) and compiles every installed
# header on its own against the package.
# -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK=... -DGENERATOR=... -DCXX_COMPILER=...
# -DBUILD_TYPE=... [-DSANITIZE_FLAGS=...] [-DLAUNCHER=...]
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status})\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Nothing installed points into the build machine's trees: the binaries find their libraries
# relative to themselves, and the headers and the package name no source or build folder.
find_program(READELF readelf REQUIRED)
file(GLOB_RECURSE installed LIST_DIRECTORIES false ${prefix}/*)
foreach(file ${installed})
  if(IS_SYMLINK ${file})
    continue()
  endif()
  if(file MATCHES "\\.(h|def|cmake)$")
    file(READ ${file} text)
    foreach(tree ${BUILD_DIR} ${SOURCE_DIR})
      string(FIND "${text}" "${tree}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${file} names ${tree}")
      endif()
    endforeach()
    continue()
  endif()
  run("readelf ${file}" ${READELF} -d ${file})
  string(FIND "${out}" "${BUILD_DIR}" at)
  if(NOT out MATCHES "RUNPATH\\)[^\n]*\\[\\$ORIGIN" OR NOT at EQUAL -1)
    message(FATAL_ERROR "${file} does not find its libraries through $ORIGIN, or names the build tree:\n${out}")
  endif()
  if(file MATCHES "\\.so" AND NOT out MATCHES "soname: \\[lib[^]]*\\.so\\.[0-9]+\\.[0-9]+\\]")
    message(FATAL_ERROR "${file} has no versioned SONAME:\n${out}")
  endif()
endforeach()
if(EXISTS ${prefix}/include/Tarnwick/TarnwickPrivate.h)
  message(FATAL_ERROR "the private header TarnwickPrivate.h was installed")
endif()

file(WRITE ${WORK}/runner_check.py "import sys\nprint('installed runner on Python', sys.version_info[:2])\n")
run("the installed tarnwick-run" ${prefix}/bin/tarnwick-run ${WORK}/runner_check.py)
if(NOT out MATCHES "installed runner on Python \\(3, 12\\)")
  message(FATAL_ERROR "the installed tarnwick-run said:\n${out}")
endif()

# The two projects see the install prefix only, and are built as the library was.
set(configure_options -G ${GENERATOR} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}"
    "-DCMAKE_CXX_FLAGS=${SANITIZE_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")

run("configuring examples/host" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/host -B ${WORK}/example ${configure_options})
run("building examples/host" ${CMAKE_COMMAND} --build ${WORK}/example)
# Both ways of writing the host: the event loop run from C++ with the lock (the runtime hands it
# over while the loop waits), and the host giving it up around app.exec() itself. Either way the
# start-up script's job on Qt's pool runs while the loop waits, and the console answers a line
# typed after output arrived at its prompt. A hang is a failure, not a stuck test.
foreach(mode "" --release-lock)
  run("running examples/host ${mode}" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
      ${WORK}/example/tarnwick-host-example --self-test ${mode} TIMEOUT 60)
  if(NOT out MATCHES "Python saw the target change to \\[21, 22\\]" OR NOT out MATCHES "the target is now 22"
     OR NOT out MATCHES "self-test: the pool job ran; the console answered 42")
    message(FATAL_ERROR "examples/host ${mode} said:\n${out}")
  endif()
endforeach()

run("configuring the header check" ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/installed_headers
    -B ${WORK}/headers ${configure_options})
run("compiling each installed header alone" ${CMAKE_COMMAND} --build ${WORK}/headers)
