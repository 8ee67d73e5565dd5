# Runs the binding generator at build time and compiles what it writes.
#
#   tarnwick_generate_module(<target> <description.toml> [CORE])
#
# CORE: the module belongs to the core library <target> (its built-in value types). Its
# sources are compiled as an object library of their own, so that the unity batches and
# the precompiled Qt header stay away from the core's hand-written sources, and <target>
# gets TARNWICK_HAVE_<Module>_BINDINGS, which compiles out the module's stand-in init.
#
# The generator writes the module's wrapper, shell and init sources into
# <build>/bindings/generated/<Module>/ (files whose text is unchanged keep their time
# stamps, so only changed classes recompile) together with <Module>_report.txt, the list
# of what the description names but the installed Qt headers lack. The generator always
# runs as part of the build; its sources are compiled into <target> unless
# TARNWICK_GENERATED_BINDINGS is OFF (then the libraries keep their stand-in inits and a
# build takes about half the compile time).

option(TARNWICK_GENERATED_BINDINGS "Compile the generated binding sources into the two libraries" ON)
set(TARNWICK_GENERATOR_PYTHON /usr/bin/python3 CACHE FILEPATH
    "Python that runs the binding generator (Debian's, which has python3-clang-14)")
set(TARNWICK_GENERATOR_DIR ${CMAKE_SOURCE_DIR}/generator)
# Generated sources per unity batch: large enough to share the Qt headers' parse, small
# enough to keep both cores busy and incremental rebuilds short.
set(TARNWICK_GENERATED_UNITY_BATCH 8 CACHE STRING "Generated sources per unity batch")

file(GLOB TARNWICK_GENERATOR_SOURCES CONFIGURE_DEPENDS
     ${TARNWICK_GENERATOR_DIR}/*.py ${TARNWICK_GENERATOR_DIR}/tarnwickgen/*.py
     ${TARNWICK_GENERATOR_DIR}/tarnwickgen/rules/*.py)

function(tarnwick_generate_module target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "CORE" "" "")
  get_filename_component(description ${description} ABSOLUTE)
  get_filename_component(description_dir ${description} DIRECTORY)
  # The file list depends on the description only, so CMake can know it before the build.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${description})
  execute_process(
    COMMAND ${TARNWICK_GENERATOR_PYTHON} ${TARNWICK_GENERATOR_DIR}/generate.py ${description} --list-outputs
    OUTPUT_VARIABLE names RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The binding generator cannot read ${description}:\n${errors}")
  endif()
  string(REGEX MATCH "Tarnwick_init_([A-Za-z0-9_]+)\\.cpp" init_file "${names}")
  set(module ${CMAKE_MATCH_1})
  string(REPLACE "\n" ";" names "${names}")
  list(FILTER names EXCLUDE REGEX "^$")

  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/generated/${module})
  set(outputs "")
  foreach(name ${names})
    list(APPEND outputs ${out_dir}/${name})
  endforeach()
  set(stamp ${out_dir}/generation.stamp)
  file(GLOB_RECURSE hand_written CONFIGURE_DEPENDS ${description_dir}/handwritten/*)

  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${outputs}
    COMMAND ${TARNWICK_GENERATOR_PYTHON} ${TARNWICK_GENERATOR_DIR}/generate.py ${description}
            --out ${out_dir} --stamp ${stamp}
    DEPENDS ${TARNWICK_GENERATOR_SOURCES} ${description} ${hand_written}
    COMMENT "Generating the ${module} bindings"
    VERBATIM)
  add_custom_target(tarnwick_generate_${module} ALL DEPENDS ${stamp})

  if(NOT TARNWICK_GENERATED_BINDINGS)
    return()
  endif()

  set(sources ${outputs})
  list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
  if(arg_CORE)
    set(objects tarnwick_generated_${module})
    add_library(${objects} OBJECT ${sources})
    set_source_files_properties(${sources} PROPERTIES GENERATED TRUE)
    # The core's own headers, the generated pattern header and the core's dependencies;
    # the objects are part of the core library, so they export what it exports.
    target_include_directories(${objects} PRIVATE ${out_dir} ${CMAKE_SOURCE_DIR}/core ${CMAKE_SOURCE_DIR}/bindings)
    target_link_libraries(${objects} PRIVATE TarnwickPython Qt6::Core Qt6::Gui Qt6::Widgets)
    target_compile_definitions(${objects} PRIVATE TARNWICK_BUILDING_CORE)
    add_dependencies(${objects} tarnwick_generate_${module})
    # The bindings offer Qt's deprecated functions too, as long as Qt has them.
    target_compile_options(${objects} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1> -Wno-deprecated-declarations)
    set_target_properties(${objects} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${TARNWICK_GENERATED_UNITY_BATCH})
    target_precompile_headers(${objects} PRIVATE ${out_dir}/TarnwickIncludes_${module}.h)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
    target_compile_definitions(${target} PRIVATE TARNWICK_HAVE_${module}_BINDINGS)
    return()
  endif()
  target_sources(${target} PRIVATE ${sources})
  set_source_files_properties(${sources} PROPERTIES GENERATED TRUE)
  target_include_directories(${target} PRIVATE ${out_dir} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE TARNWICK_HAVE_${module}_BINDINGS)
  add_dependencies(${target} tarnwick_generate_${module})

  # Build speed: the generated code is thin forwarding, so light optimisation loses
  # little; unity batches and a precompiled Qt header share the header parse.
  # The bindings offer Qt's deprecated functions too, as long as Qt has them.
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1> -Wno-deprecated-declarations)
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${TARNWICK_GENERATED_UNITY_BATCH})
  target_precompile_headers(${target} PRIVATE ${out_dir}/TarnwickIncludes_${module}.h)
endfunction()
