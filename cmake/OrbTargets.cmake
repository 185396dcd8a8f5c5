# Helpers that every layer's CMakeLists.txt uses, so targets are built alike.
#
#   orb_library(NAME SOURCES ... [DEPS ...])        a static library of a layer
#   orb_program(NAME SOURCES ... [DEPS ...])        a shipped program (GUI subsystem on Windows)
#   orb_tool(NAME SOURCES ... [DEPS ...])           a console program used by tests
#
# Include directories are the source root, so code includes "runtime/value.h".
# The target orb_programs builds every shipped program and nothing else.

add_custom_target(orb_programs)

function(orb_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE orb_warnings)
endfunction()

function(orb_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orb_warnings)
  if(WIN32)
    target_link_options(${name} PRIVATE -mwindows)
  endif()
  add_dependencies(orb_programs ${name})
endfunction()

function(orb_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orb_warnings)
endfunction()
