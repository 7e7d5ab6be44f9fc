# What both MinGW-w64 toolchains share; each sets PRODUCT_MINGW_TRIPLE and
# CMAKE_SYSTEM_PROCESSOR first. Posix threads: std::thread, std::mutex and a working
# std::random_device.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${PRODUCT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PRODUCT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PRODUCT_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${PRODUCT_MINGW_TRIPLE}-objdump CACHE FILEPATH "")
set(CMAKE_DLLTOOL ${PRODUCT_MINGW_TRIPLE}-dlltool CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${PRODUCT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Windows test programs run under Wine, in the one prefix a test run shares.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run")
