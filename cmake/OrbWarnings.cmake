# Warnings every target of ours is built with.
add_library(orb_warnings INTERFACE)
target_compile_options(orb_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wformat=2
  -Wimplicit-fallthrough)
if(ORB_WERROR)
  target_compile_options(orb_warnings INTERFACE -Werror)
endif()
# GCC 12 reports -Wrestrict inside libstdc++'s string assignment when it
# inlines it at -O3 (GCC bug 105329); the warning is a false positive there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(orb_warnings INTERFACE -Wno-restrict)
endif()
# GCC 12 also reports -Wmaybe-uninitialized inside std::variant's copy of a
# shared_ptr alternative when it inlines Value's assignment at -O3 (the
# Windows builds); the alternative read is always the one just checked.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(orb_warnings INTERFACE -Wno-maybe-uninitialized)
endif()
