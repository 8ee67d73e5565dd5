# The built-in value types of the core library: generated from the two descriptions beside
# this file by the binding generator. With TARNWICK_GENERATED_BINDINGS the generated
# Tarnwick_init_QtCoreBuiltin and Tarnwick_init_QtGuiBuiltin replace the stand-ins of
# TarnwickBuiltins.cpp; without it the generator still runs (and writes its reports) but
# the stand-ins register only the class "Qt".
include(${CMAKE_SOURCE_DIR}/cmake/TarnwickGenerator.cmake)

tarnwick_generate_module(Tarnwick ${CMAKE_CURRENT_LIST_DIR}/qtcorebuiltin.toml CORE)
tarnwick_generate_module(Tarnwick ${CMAKE_CURRENT_LIST_DIR}/qtguibuiltin.toml CORE)
