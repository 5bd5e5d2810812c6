# The browser build (emscripten) beside the desktop one. Included by the top
# CMakeLists in every build: it says which sources belong to which build, and
# under emscripten it stands in for the desktop's find_package block.
#
# A web part sits beside its desktop part: platform/<folder>/X_web.cpp replaces
# X.cpp in the browser build (a web file without a desktop twin is web-only),
# and no *_web.cpp is built for the desktop.

# Sets `out` to the sources of platform/<folder> that this build leaves out.
function(show_web_unused_sources folder out)
  set(dir ${CMAKE_SOURCE_DIR}/platform/${folder})
  file(GLOB web_srcs RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*_web.cpp)
  set(unused)
  if(EMSCRIPTEN)
    foreach(web ${web_srcs})
      string(REGEX REPLACE "_web\\.cpp$" ".cpp" desktop ${web})
      if(EXISTS ${dir}/${desktop})
        list(APPEND unused ${desktop})
      endif()
    endforeach()
  else()
    set(unused ${web_srcs})
  endif()
  set(${out} ${unused} PARENT_SCOPE)
endfunction()

if(NOT EMSCRIPTEN)
  set(SHOW_MAIN_SOURCE platform/main.cpp)
  return()
endif()

set(SHOW_MAIN_SOURCE platform/main_web.cpp)

# The libraries built for wasm from Debian's sources by scripts/web-deps.sh.
set(SHOW_WEB_DEPS "" CACHE PATH "Install prefix of the wasm libraries (scripts/web-deps.sh)")
if(NOT SHOW_WEB_DEPS OR NOT EXISTS ${SHOW_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "SHOW_WEB_DEPS must name the prefix scripts/web-deps.sh prints (it holds lib/libSDL2.a)")
endif()

# The targets the desktop finds with find_package and pkg-config, by the same
# names, so that every link line stays as it is.
function(show_web_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBS")
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDES)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}")
  endif()
  if(arg_LIBS)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
  endif()
endfunction()
show_web_library(SDL2::SDL2 INCLUDES ${SHOW_WEB_DEPS}/include/SDL2 ${SHOW_WEB_DEPS}/include
  LIBS ${SHOW_WEB_DEPS}/lib/libSDL2.a)
show_web_library(PkgConfig::SDL2MIXER INCLUDES ${SHOW_WEB_DEPS}/include/SDL2
  LIBS ${SHOW_WEB_DEPS}/lib/libSDL2_mixer.a SDL2::SDL2)
show_web_library(PkgConfig::TURBOJPEG INCLUDES ${SHOW_WEB_DEPS}/include LIBS ${SHOW_WEB_DEPS}/lib/libturbojpeg.a)
# CLI11 is headers only, the same for wasm: the desktop's, seen through a folder
# of their own, since /usr/include itself would bring the host's C headers.
find_path(SHOW_WEB_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SHOW_WEB_CLI11_INCLUDE)
  message(FATAL_ERROR "CLI/CLI.hpp not found in /usr/include (libcli11-dev)")
endif()
set(cli11_root ${CMAKE_BINARY_DIR}/web-include/cli11)
file(REMOVE_RECURSE ${cli11_root})
file(MAKE_DIRECTORY ${cli11_root})
file(CREATE_LINK ${SHOW_WEB_CLI11_INCLUDE}/CLI ${cli11_root}/CLI SYMBOLIC)
show_web_library(CLI11::CLI11 INCLUDES ${cli11_root})
# Not in the browser: the desktop's GL loader, X11, Wayland and libmpg123;
# effects come compiled at build time, so no glslang or SPIRV-Cross either.
foreach(absent PkgConfig::EPOXY PkgConfig::MPG123 PkgConfig::WAYLAND_CLIENT PkgConfig::SPVC X11::X11
    Threads::Threads glslang::glslang glslang::SPIRV glslang::glslang-default-resource-limits)
  show_web_library(${absent})
endforeach()

file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# How show.js and show.wasm are linked. The show's loop never returns, so
# Asyncify lets Present and the message boxes hand the browser its event loop.
set(SHOW_WEB_LINK_OPTIONS
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  # Win32 takes a "pointer" below 64 KiB for an atom (MAKEINTATOM): the
  # program's own data must start above it, as it does in a Windows process.
  -sGLOBAL_BASE=65536
  -sINITIAL_MEMORY=67108864
  -sMODULARIZE=1
  -sEXPORT_NAME=createShow
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_RUNTIME_METHODS=[FS,ENV,callMain]"
  "-sEXPORTED_FUNCTIONS=[_main,_show_press_escape,_show_canvas_resized]"
  # SDL 2.26's audio resumes the audio context through these. The names
  # start with '$', which make and the shell would take: given in a file.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
  -sINVOKE_RUN=0)
