# MinGW-w64 i686 with posix threads.
set(PRODUCT_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain-common.cmake")
