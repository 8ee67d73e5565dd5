# Use ccache when it is installed. Relative paths and a fixed base directory let a
# fresh clone in another folder reuse the cache of an earlier build.
find_program(TARNWICK_CCACHE ccache)
if(TARNWICK_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CURRENT_LIST_DIR}/CompilerCacheLaunch.sh ${TARNWICK_CCACHE})
endif()
