# CPython 3.12 comes from pyenv. Its prefix can be given with TARNWICK_PYTHON_PREFIX;
# otherwise `pyenv prefix 3.12.1` tells where it is.
set(TARNWICK_PYTHON_VERSION 3.12)
if(NOT TARNWICK_PYTHON_PREFIX)
  execute_process(COMMAND pyenv prefix 3.12.1
                  OUTPUT_VARIABLE _prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _rc ERROR_QUIET)
  if(NOT _rc EQUAL 0 OR NOT EXISTS "${_prefix}")
    message(FATAL_ERROR "CPython 3.12 was not found: `pyenv prefix 3.12.1` failed. "
                        "Install Python 3.12.1 with pyenv (shared library enabled) or set TARNWICK_PYTHON_PREFIX.")
  endif()
  set(TARNWICK_PYTHON_PREFIX "${_prefix}" CACHE PATH "Prefix of the CPython 3.12 installation")
endif()

set(TARNWICK_PYTHON_INCLUDE "${TARNWICK_PYTHON_PREFIX}/include/python${TARNWICK_PYTHON_VERSION}")
set(TARNWICK_PYTHON_LIBDIR "${TARNWICK_PYTHON_PREFIX}/lib")
find_library(TARNWICK_PYTHON_LIBRARY NAMES python${TARNWICK_PYTHON_VERSION}
             PATHS "${TARNWICK_PYTHON_LIBDIR}" NO_DEFAULT_PATH)
if(NOT EXISTS "${TARNWICK_PYTHON_INCLUDE}/Python.h" OR NOT TARNWICK_PYTHON_LIBRARY)
  message(FATAL_ERROR "CPython 3.12 at ${TARNWICK_PYTHON_PREFIX} has no Python.h or no shared libpython3.12.")
endif()

add_library(TarnwickPython INTERFACE)
target_include_directories(TarnwickPython SYSTEM INTERFACE "${TARNWICK_PYTHON_INCLUDE}")
target_link_libraries(TarnwickPython INTERFACE "${TARNWICK_PYTHON_LIBRARY}")
set(TARNWICK_PYTHON_EXECUTABLE "${TARNWICK_PYTHON_PREFIX}/bin/python${TARNWICK_PYTHON_VERSION}")
