# What `cmake --install <build> --prefix <P>` puts into P: both libraries (versioned, with their
# SONAME), the public headers in include/Tarnwick, tarnwick-run, and the CMake package that
# gives hosts Tarnwick::Tarnwick and Tarnwick::Fullset (find_package(Tarnwick CONFIG)).
include(CMakePackageConfigHelpers)

set(TARNWICK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tarnwick)

# The host API, and what its headers include. Everything else of the core (TarnwickPrivate.h,
# the layers' internals, the generated pattern) stays in the tree.
set(TARNWICK_PUBLIC_HEADERS
  # The runtime: start-up, evaluation, variables, calls, registration, decorators, hooks.
  core/runtime/Tarnwick.h
  # Object handles and interpreter-lock scopes.
  core/base/TarnwickObjectPtr.h
  # The export macro and the Python include every public header starts with.
  core/base/TarnwickExport.h
  core/base/TarnwickPythonInclude.h
  # The callback types of class registration (wrapper makers, shell binders, down-casts).
  core/registry/TarnwickRegistrationTypes.h
  # Wrapper factories for classes without wrappers and for other bindings' objects, and the
  # wrapping hooks.
  core/objects/TarnwickWrapperFactory.h
  # Registration beyond the singleton's calls: global namespaces, a class's meta object,
  # start-up registrations; what a binding of the host's own classes calls.
  core/runtime/TarnwickBindingSupport.h
  # What TarnwickBindingSupport.h includes: its detail part, the wrapper record, the ownership
  # markers of slot signatures, the int geometry's overflow tests and the refusal slots throw.
  core/runtime/TarnwickBindingSupportDetail.h
  core/conversion/TarnwickKnownClassListConverters.h
  core/base/TarnwickWrapperRecords.h
  core/base/TarnwickObjectLife.h
  core/base/TarnwickDeletionRoutes.def
  core/conversion/TarnwickOwnershipHolders.h
  core/conversion/TarnwickIntGeometry.h
  core/base/TarnwickRefusal.h
  # Parameter type aliases (TarnwickMethodInfo::addParameterTypeAlias).
  core/registry/TarnwickMethodInfo.h
  core/registry/TarnwickClassRegistry.h
  core/base/TarnwickTypeIds.h
  # The converter registries for the host's own meta types (TarnwickConv).
  core/conversion/TarnwickConversion.h
  # The importer's file access, which a host may replace.
  core/importer/TarnwickImportFileInterface.h
  core/importer/TarnwickQFileImporter.h
  # The inits of the built-in value types (run by Tarnwick::init).
  core/builtins/TarnwickBuiltins.h
  # The scripting console widget.
  core/console/TarnwickScriptingConsole.h
  # The binding library's inits.
  bindings/qtcore/TarnwickFullset.h)
list(TRANSFORM TARNWICK_PUBLIC_HEADERS PREPEND ${CMAKE_SOURCE_DIR}/)
# The generated declarations of the module inits, which TarnwickFullset.h includes.
get_directory_property(wiring_dir DIRECTORY ${CMAKE_SOURCE_DIR}/bindings DEFINITION TARNWICK_WIRING_DIR)
list(APPEND TARNWICK_PUBLIC_HEADERS ${wiring_dir}/TarnwickFullsetInits.h)
install(FILES ${TARNWICK_PUBLIC_HEADERS} DESTINATION ${TARNWICK_INSTALL_INCLUDEDIR})

# Installed binaries find the libraries beside them (or in ../lib) and libpython where the
# build found it, never in the build tree.
file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
# The libraries of the modules the binding library loads on demand (the web engine's) lie
# beside it; nothing links against them, so they have no unversioned name.
get_directory_property(module_libraries DIRECTORY ${CMAKE_SOURCE_DIR}/bindings DEFINITION TARNWICK_MODULE_LIBRARIES)
set_target_properties(Tarnwick TarnwickFullset ${module_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN;${TARNWICK_PYTHON_LIBDIR}")
set_target_properties(tarnwick-run PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib};${TARNWICK_PYTHON_LIBDIR}")

install(TARGETS Tarnwick TarnwickFullset EXPORT TarnwickTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(module_libraries)
  install(TARGETS ${module_libraries} EXPORT TarnwickTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
endif()
install(TARGETS tarnwick-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT TarnwickTargets NAMESPACE Tarnwick:: DESTINATION ${TARNWICK_INSTALL_CMAKEDIR})

# The package records the Python the libraries were built against: its prefix, and the paths
# of its headers and library below that prefix.
file(RELATIVE_PATH TARNWICK_PYTHON_LIBRARY_IN_PREFIX ${TARNWICK_PYTHON_PREFIX} ${TARNWICK_PYTHON_LIBRARY})
file(RELATIVE_PATH TARNWICK_PYTHON_INCLUDE_IN_PREFIX ${TARNWICK_PYTHON_PREFIX} ${TARNWICK_PYTHON_INCLUDE})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/TarnwickConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/package/TarnwickConfig.cmake
                              INSTALL_DESTINATION ${TARNWICK_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/TarnwickConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/TarnwickConfig.cmake
              ${CMAKE_BINARY_DIR}/package/TarnwickConfigVersion.cmake
        DESTINATION ${TARNWICK_INSTALL_CMAKEDIR})
