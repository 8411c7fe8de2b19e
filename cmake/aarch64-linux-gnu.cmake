# Cross-compiles Rubble for 64-bit ARM Linux, the processor of phones, on a Debian machine with
# crossbuild-essential-arm64 and the arm64 builds of the -dev packages (Debian's multiarch:
# libraries under /usr/lib/aarch64-linux-gnu). Tests and the end-to-end scripts run under
# qemu's user-mode emulator when it is installed. scripts/check-arm64 sets all of this up.
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

find_program(RUBBLE_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(RUBBLE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RUBBLE_QEMU_AARCH64})
endif()

# pkg-config reads the arm64 .pc files and the architecture-independent ones, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
