# Release builds (the shipped programs, the benchmarks, the Windows builds)
# keep their code small. The kernel maps a program's code in runs of pages
# around each page that runs, so the launcher's code is most of what it adds
# to a GTK program's resident memory (the native link also gathers what runs
# at start-up in one place: launcher/CMakeLists.txt). -O2 instead of -O3, each
# function and object
# in a section of its own so that the linker drops those nothing calls, and
# in the native build link-time optimisation, which drops and merges across
# files what neither the compiler nor the linker can alone. (-Os makes the
# launcher smaller still but the framework and the tables up to three times
# slower, so only the code that runs once takes it; the virtual-file search
# is no slower with these flags than with plain -O3.) The cross builds leave
# link-time optimisation out: it would link every test program under Wine
# again, for a size nothing there measures.

# orb_release_for_size(TARGET...): code that runs once at start-up or on an
# error (windows, message boxes, the error handler, the launcher's and the
# uninstaller's own steps) is built with -Os in release builds: about 20 kB
# less launcher code, nearly all of it resident.
function(orb_release_for_size)
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    foreach(target ${ARGN})
      target_compile_options(${target} PRIVATE -Os)
    endforeach()
  endif()
endfunction()

if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  return()
endif()

foreach(language C CXX)
  string(REGEX REPLACE "-O[0-9s]" "-O2" CMAKE_${language}_FLAGS_RELEASE
    "${CMAKE_${language}_FLAGS_RELEASE}")
endforeach()
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(LINKER:--gc-sections)

if(NOT CMAKE_CROSSCOMPILING)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT ORB_IPO_SUPPORTED OUTPUT ipo_error LANGUAGES C CXX)
  if(ORB_IPO_SUPPORTED)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
    # The code generated at link time needs the sections too.
    add_link_options(-ffunction-sections -fdata-sections)
  else()
    message(WARNING "Building without link-time optimisation, which this compiler cannot do "
      "(${ipo_error}): the launcher will be larger.")
  endif()
endif()
