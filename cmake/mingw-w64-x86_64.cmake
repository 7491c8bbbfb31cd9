# Cross build for 64-bit Windows: the same sources, used to run the Windows
# tests on machines whose kernel cannot execute 32-bit code (and so no wine32).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZEL_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
