# Runs the binding generator at build time and compiles what it writes.
#
#   tarnwick_generate_module(<target> <description.toml> [CORE])
#
# Each module's generated sources compile as an object library of their own
# (tarnwick_module_<Module>), with a precompiled header of just that module's Qt headers,
# unity batches and light optimisation, and go into <target>: the binding library, or with
# CORE the core library (its built-in value types). <target> gets
# TARNWICK_HAVE_<Module>_BINDINGS, which compiles out the module's empty init.
#
# The generator writes the module's wrapper, shell and init sources into
# <build>/.../generated/<Module>/ (files whose text is unchanged keep their time stamps, so
# only changed classes recompile) together with <Module>_report.txt, the list of what the
# description names but the installed Qt headers lack. libclang reads the headers with the
# include folders and definitions of the module's Qt components, taken from CMake's Qt
# targets. The generator always runs as part of the build; its sources are compiled in unless
# TARNWICK_GENERATED_BINDINGS is OFF (then the libraries keep their empty or stand-in inits
# and a build takes about half the compile time).

option(TARNWICK_GENERATED_BINDINGS "Compile the generated binding sources into the two libraries" ON)
set(TARNWICK_GENERATOR_PYTHON /usr/bin/python3 CACHE FILEPATH
    "Python that runs the binding generator (Debian's, which has python3-clang-14)")
set(TARNWICK_GENERATOR_DIR ${CMAKE_SOURCE_DIR}/generator)
# Generated sources per unity batch: large enough to share the Qt headers' parse, small
# enough to keep both cores busy and incremental rebuilds short.
set(TARNWICK_GENERATED_UNITY_BATCH 8 CACHE STRING "Generated sources per unity batch")

file(GLOB TARNWICK_GENERATOR_SOURCES CONFIGURE_DEPENDS
     ${TARNWICK_GENERATOR_DIR}/*.py ${TARNWICK_GENERATOR_DIR}/tarnwickgen/*.py
     ${TARNWICK_GENERATOR_DIR}/tarnwickgen/*/*.py)
# Every description, with the table of Qt's source beside it (<module>_null_tested.txt): a
# module's generated code depends on the classes of the modules it names.
file(GLOB TARNWICK_DESCRIPTIONS CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/bindings/*/*.toml ${CMAKE_SOURCE_DIR}/core/builtins/*.toml
     ${CMAKE_SOURCE_DIR}/bindings/*/*_null_tested.txt ${CMAKE_SOURCE_DIR}/core/builtins/*_null_tested.txt)

# Writes <path>: the include folders and compile definitions of the Qt components, one per
# line ("include=...", "define=..."), as the compiler sees them, for libclang.
function(tarnwick_qt_flags_file path)
  set(includes "")
  set(defines "")
  foreach(component ${ARGN})
    list(APPEND includes "$<TARGET_PROPERTY:Qt6::${component},INTERFACE_INCLUDE_DIRECTORIES>")
    list(APPEND defines "$<TARGET_PROPERTY:Qt6::${component},INTERFACE_COMPILE_DEFINITIONS>")
  endforeach()
  file(GENERATE OUTPUT ${path} CONTENT
       "include=$<JOIN:$<REMOVE_DUPLICATES:${includes}>,\ninclude=>\ndefine=$<JOIN:$<REMOVE_DUPLICATES:${defines}>,\ndefine=>\n")
endfunction()

# The Qt targets of a module's components, which its objects compile and link with.
function(tarnwick_qt_targets out)
  set(targets "")
  foreach(component ${ARGN})
    list(APPEND targets Qt6::${component})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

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
  execute_process(
    COMMAND ${TARNWICK_GENERATOR_PYTHON} ${TARNWICK_GENERATOR_DIR}/generate.py ${description} --qt-components
    OUTPUT_VARIABLE components OUTPUT_STRIP_TRAILING_WHITESPACE)

  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/generated/${module})
  set(outputs "")
  foreach(name ${names})
    list(APPEND outputs ${out_dir}/${name})
  endforeach()
  set(stamp ${out_dir}/generation.stamp)
  set(qt_flags ${out_dir}/qt_flags.txt)
  tarnwick_qt_flags_file(${qt_flags} ${components})
  tarnwick_qt_targets(qt_targets ${components})
  file(GLOB_RECURSE hand_written CONFIGURE_DEPENDS ${description_dir}/handwritten/*)

  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${outputs}
    COMMAND ${TARNWICK_GENERATOR_PYTHON} ${TARNWICK_GENERATOR_DIR}/generate.py ${description}
            --qt-flags ${qt_flags} --out ${out_dir} --stamp ${stamp}
    DEPENDS ${TARNWICK_GENERATOR_SOURCES} ${TARNWICK_DESCRIPTIONS} ${hand_written} ${qt_flags}
    COMMENT "Generating the ${module} bindings"
    VERBATIM)
  add_custom_target(tarnwick_generate_${module} ALL DEPENDS ${stamp})

  if(NOT TARNWICK_GENERATED_BINDINGS)
    return()
  endif()

  set(sources ${outputs})
  list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
  set(objects tarnwick_module_${module})
  add_library(${objects} OBJECT ${sources})
  set_source_files_properties(${sources} PROPERTIES GENERATED TRUE)
  add_dependencies(${objects} tarnwick_generate_${module})
  # The core's headers and the generated pattern; a module's objects see its own Qt
  # components only, so a module never compiles against the headers of another's.
  target_include_directories(${objects} PRIVATE ${out_dir} $<TARGET_PROPERTY:Tarnwick,INTERFACE_INCLUDE_DIRECTORIES>
                             ${CMAKE_SOURCE_DIR}/bindings)
  target_link_libraries(${objects} PRIVATE TarnwickPython ${qt_targets})
  if(arg_CORE)
    # Part of the core library: they export what it exports (its inits), and keep the rest
    # to themselves as the core's own sources do.
    target_compile_definitions(${objects} PRIVATE TARNWICK_BUILDING_CORE)
    set_target_properties(${objects} PROPERTIES CXX_VISIBILITY_PRESET hidden)
  else()
    target_compile_definitions(${objects} PRIVATE TARNWICK_BUILDING_FULLSET)
    # TarnwickFullset.h and the generated declarations of the module inits.
    target_include_directories(${objects} PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>)
  endif()
  # Build speed: the generated code is thin forwarding, so light optimisation loses little,
  # and line tables are all the debug information a backtrace through it needs; unity batches
  # and a precompiled header of the module's Qt headers share their parse.
  # The bindings offer Qt's deprecated functions too, as long as Qt has them.
  target_compile_options(${objects} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1> $<$<NOT:$<CONFIG:Debug>>:-g1> -Wno-deprecated-declarations)
  set_target_properties(${objects} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${TARNWICK_GENERATED_UNITY_BATCH})
  target_precompile_headers(${objects} PRIVATE ${out_dir}/TarnwickIncludes_${module}.h)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(${target} PRIVATE ${qt_targets})
  target_compile_definitions(${target} PRIVATE TARNWICK_HAVE_${module}_BINDINGS)
endfunction()

# Writes, per module, the list of the classes and free functions its Qt headers declare that no
# description binds, with the reasons (`generate.py --not-bound`), into
# <build>/bindings/generated/not-bound/<Module>.md, in one run that reads every module's headers
# with the Qt components of every module. The lists describe the whole binding library: a build
# that leaves modules out writes none. The committed copies are docs/not-bound/<Module>.md (the
# test generator.not_bound_lists holds them to these). The same run writes the section of
# docs/bound.md that lists the bound classes' Qt properties into
# <build>/bindings/generated/properties.md (held to the document by generator.property_list).
# The target tarnwick_update_not_bound_lists copies the lists over the committed ones and puts
# the section into docs/bound.md.
function(tarnwick_not_bound_lists)
  set(components "")
  set(lists "")
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/generated/not-bound)
  foreach(module ${ARGN})
    list(APPEND components ${TARNWICK_MODULE_${module}_COMPONENTS})
    list(APPEND lists ${out_dir}/${module}.md)
  endforeach()
  list(REMOVE_DUPLICATES components)
  set(qt_flags ${out_dir}/qt_flags.txt)
  tarnwick_qt_flags_file(${qt_flags} ${components})
  set(stamp ${out_dir}/lists.stamp)
  set(properties ${CMAKE_CURRENT_BINARY_DIR}/generated/properties.md)
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${lists} ${properties}
    COMMAND ${TARNWICK_GENERATOR_PYTHON} ${TARNWICK_GENERATOR_DIR}/generate.py --not-bound ${out_dir}
            --qt-flags ${qt_flags} --properties ${properties} --stamp ${stamp}
    DEPENDS ${TARNWICK_GENERATOR_SOURCES} ${TARNWICK_DESCRIPTIONS} ${qt_flags}
    COMMENT "Listing what the binding modules do not bind"
    VERBATIM)
  add_custom_target(tarnwick_not_bound_lists ALL DEPENDS ${stamp})
  add_custom_target(tarnwick_update_not_bound_lists
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_SOURCE_DIR}/docs/not-bound
    COMMAND ${CMAKE_COMMAND} -E copy ${lists} ${CMAKE_SOURCE_DIR}/docs/not-bound/
    COMMAND ${TARNWICK_GENERATOR_PYTHON} ${TARNWICK_GENERATOR_DIR}/generate.py
            --put-properties ${properties} ${CMAKE_SOURCE_DIR}/docs/bound.md
    DEPENDS ${stamp}
    COMMENT "Copying the lists of what is not bound into docs/not-bound and the Qt properties into docs/bound.md"
    VERBATIM)
  set(TARNWICK_NOT_BOUND_DIR ${out_dir} PARENT_SCOPE)
  set(TARNWICK_PROPERTY_LIST ${properties} PARENT_SCOPE)
endfunction()
