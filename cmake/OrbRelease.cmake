# Release builds (the shipped programs, the benchmarks, the Windows builds)
# are built for size. The launcher runs most of its code while it starts, so
# its code size is most of what it adds to a GTK program's resident memory:
# -Os instead of -O3, each function and object in a section of its own so
# that the linker drops those nothing calls, and in the native build
# link-time optimisation, which drops and merges across files what neither
# the compiler nor the linker can alone. The cross builds leave it out: it
# would link every test program under Wine again at link time, for a size
# nothing there measures.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  return()
endif()

foreach(language C CXX)
  string(REGEX REPLACE "-O[0-9s]" "-Os" CMAKE_${language}_FLAGS_RELEASE
    "${CMAKE_${language}_FLAGS_RELEASE}")
endforeach()
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(LINKER:--gc-sections)

if(NOT CMAKE_CROSSCOMPILING)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT ORB_IPO_SUPPORTED OUTPUT ipo_error LANGUAGES C CXX)
  if(ORB_IPO_SUPPORTED)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  else()
    message(WARNING "Building without link-time optimisation, which this compiler cannot do "
      "(${ipo_error}): the launcher will be larger.")
  endif()
endif()
