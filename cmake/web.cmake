# Builds Rubble for the browser (WebAssembly and WebGL 2) with Debian's Emscripten, against the
# libraries scripts/install-web-deps built into RUBBLE_WEB_PREFIX:
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/web.cmake -DRUBBLE_WEB_PREFIX=DIR
# ./play --web and ./test --web do all of it.
if(NOT RUBBLE_WEB_PREFIX)
  set(RUBBLE_WEB_PREFIX "$ENV{RUBBLE_WEB_PREFIX}")
endif()
if(NOT RUBBLE_WEB_PREFIX OR NOT EXISTS "${RUBBLE_WEB_PREFIX}/versions.txt")
  message(FATAL_ERROR "RUBBLE_WEB_PREFIX must name the folder scripts/install-web-deps built (now '${RUBBLE_WEB_PREFIX}')")
endif()
# The checks CMake compiles in scratch projects read the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RUBBLE_WEB_PREFIX)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Our libraries before Emscripten's own (its sysroot has an old SDL of its own).
list(PREPEND CMAKE_FIND_ROOT_PATH "${RUBBLE_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${RUBBLE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Debian's emcc runs its JavaScript tools with node at link time; they need Debian's node
# modules, which a node from elsewhere does not look in.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
