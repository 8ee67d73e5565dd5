# Which binding modules a build compiles, from the plan the generator writes
# (TarnwickModules.cmake: TARNWICK_BINDING_MODULES and per module its description, Qt
# components and whether it binds classes).
#
#   tarnwick_select_binding_modules(<out>)
#
# A module that binds classes is compiled; when the installed Qt lacks one of its components
# the configure step fails, naming them, unless TARNWICK_WITHOUT_MODULES lists the module. A
# module left out, or binding no class yet, keeps its empty init. The folders of the modules
# left out on purpose go into the global property TARNWICK_LEFT_OUT_BINDING_FOLDERS
# (bindings/<folder>/), whose tests the suite then leaves out too.

set(TARNWICK_WITHOUT_MODULES "" CACHE STRING
    "Binding modules to build without, such as QtGui;QtNetwork (their inits register nothing)")

function(tarnwick_select_binding_modules out)
  foreach(module ${TARNWICK_WITHOUT_MODULES})
    if(NOT module IN_LIST TARNWICK_BINDING_MODULES)
      message(FATAL_ERROR "TARNWICK_WITHOUT_MODULES names ${module}, which is not a binding module "
                          "(they are: ${TARNWICK_BINDING_MODULES})")
    endif()
  endforeach()
  set(selected "")
  set(left_out_folders "")
  foreach(module ${TARNWICK_BINDING_MODULES})
    if(module IN_LIST TARNWICK_WITHOUT_MODULES)
      get_filename_component(folder ${TARNWICK_MODULE_${module}_DESCRIPTION} DIRECTORY)
      get_filename_component(folder ${folder} NAME)
      list(APPEND left_out_folders ${folder})
      message(STATUS "${module}: left out (TARNWICK_WITHOUT_MODULES)")
      continue()
    endif()
    if(NOT TARNWICK_MODULE_${module}_BINDS_CLASSES)
      continue()
    endif()
    # A private component (WidgetsPrivate: the private headers a hand-written part reads)
    # comes with its public one, which is what Qt's package finds.
    set(packages ${TARNWICK_MODULE_${module}_COMPONENTS})
    list(TRANSFORM packages REPLACE "Private$" "")
    list(REMOVE_DUPLICATES packages)
    find_package(Qt6 QUIET COMPONENTS ${packages})
    set(missing "")
    foreach(component ${TARNWICK_MODULE_${module}_COMPONENTS})
      if(NOT TARGET Qt6::${component})
        list(APPEND missing ${component})
      endif()
    endforeach()
    if(missing)
      list(JOIN missing ", " missing_text)
      message(FATAL_ERROR
              "${module} binds classes, but the installed Qt lacks its component(s) ${missing_text}. "
              "Install their Debian development packages "
              "(tools/setup.sh names every package the build needs), or configure with "
              "-DTARNWICK_WITHOUT_MODULES=${module} to build without ${module}.")
    endif()
    list(APPEND selected ${module})
  endforeach()
  set_property(GLOBAL PROPERTY TARNWICK_LEFT_OUT_BINDING_FOLDERS ${left_out_folders})
  set(${out} ${selected} PARENT_SCOPE)
endfunction()
