# Sourced by the web scripts: what Debian's emscripten needs to run here.
# emcc runs node, which must find Debian's node modules (acorn); its own
# subprocesses must run under the system's python, not another one on PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMSDK_PYTHON=/usr/bin/python3
# CMake's try_run runs the test programs under node; node 20's fetch breaks
# emscripten's generated loader, hence the flag. (emcmake passes node a flag
# node 20 refuses, so the toolchain file is named directly.)
SHOW_WEB_CMAKE_ARGS=(
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
)
