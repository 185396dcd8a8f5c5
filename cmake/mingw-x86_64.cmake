# Cross build for 64-bit Windows: the same sources, for running the Windows
# tests under 64-bit Wine on a kernel that cannot run 32-bit programs (which
# 32-bit Wine needs).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(ORB_WINEARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
