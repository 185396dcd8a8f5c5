# Cross build for 32-bit Windows with Debian's mingw-w64 (posix threads model):
# the shipped Windows programs.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triple i686-w64-mingw32)
set(ORB_WINEARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
