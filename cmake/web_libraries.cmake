# The libraries of the browser build, compiled from Debian's source packages of the installed
# versions (scripts/web_sources.sh unpacks them into WEB_SOURCES), since Debian ships them for the
# host only. Header-only libraries come from the system's headers, one folder at a time: all of
# /usr/include would bring glibc's headers into a wasm build.
enable_language(C)
# The game catches exceptions (bad files, full disks); emscripten leaves them off by default and a
# throw would abort the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 keeps coroutines in std::experimental (see platform/web_include/coroutine); clang warns
# on every coroutine that it will stop looking there, which a newer emscripten makes moot.
add_compile_options(-Wno-deprecated-experimental-coroutine)
set(WEB_SOURCES "${CMAKE_BINARY_DIR}/src" CACHE PATH "Unpacked Debian source packages")
if(NOT EXISTS "${WEB_SOURCES}/.versions")
  message(FATAL_ERROR "No library sources in ${WEB_SOURCES}: run scripts/web_sources.sh first")
endif()

set(WEB_SYSTEM_HEADERS "${CMAKE_BINARY_DIR}/system-headers")
foreach(dir glm nlohmann tweeny stb)
  file(MAKE_DIRECTORY "${WEB_SYSTEM_HEADERS}")
  if(NOT EXISTS "${WEB_SYSTEM_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${WEB_SYSTEM_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()

# Third-party code is built as its authors wrote it: their warnings are not ours to fix.
function(web_third_party target)
  target_compile_options(${target} PRIVATE -w)
endfunction()

set(BULLET_DIR "${WEB_SOURCES}/bullet/src")
add_library(web_bullet STATIC ${BULLET_DIR}/btLinearMathAll.cpp
                              ${BULLET_DIR}/btBulletCollisionAll.cpp
                              ${BULLET_DIR}/btBulletDynamicsAll.cpp)
target_include_directories(web_bullet SYSTEM PUBLIC ${BULLET_DIR})
web_third_party(web_bullet)

set(RECAST_DIR "${WEB_SOURCES}/recastnavigation")
file(GLOB RECAST_SOURCES ${RECAST_DIR}/Recast/Source/*.cpp ${RECAST_DIR}/Detour/Source/*.cpp
     ${RECAST_DIR}/DetourCrowd/Source/*.cpp)
add_library(web_recast STATIC ${RECAST_SOURCES})
target_include_directories(web_recast SYSTEM PUBLIC ${RECAST_DIR}/Recast/Include
                           ${RECAST_DIR}/Detour/Include ${RECAST_DIR}/DetourCrowd/Include)
web_third_party(web_recast)

set(SQLITE_DIR "${WEB_SOURCES}/sqlite3")
add_library(web_sqlite STATIC ${SQLITE_DIR}/sqlite3.c)
target_include_directories(web_sqlite SYSTEM PUBLIC ${SQLITE_DIR})
# No threads in the page, and nothing to load extensions from.
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
web_third_party(web_sqlite)

# SDL2 from the folders its own browser configuration (SDL_config_emscripten.h) enables: the
# browser's video, input and audio drivers, and no threads. SDL's CMake would probe the compiler
# for minutes to learn what that header already says.
set(SDL_DIR "${WEB_SOURCES}/libsdl2")
set(SDL_SOURCE_FOLDERS . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events
    file filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual
    libm loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten
    render render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic
    timer timer/unix video video/emscripten video/yuv2rgb)
set(SDL_SOURCES "")
foreach(folder ${SDL_SOURCE_FOLDERS})
  file(GLOB found "${SDL_DIR}/src/${folder}/*.c")
  list(APPEND SDL_SOURCES ${found})
endforeach()
add_library(web_sdl2 STATIC ${SDL_SOURCES})
target_include_directories(web_sdl2 SYSTEM PUBLIC "${SDL_DIR}/include")
web_third_party(web_sdl2)

set(IMGUI_DIR "${WEB_SOURCES}/imgui")
add_library(web_imgui STATIC ${IMGUI_DIR}/imgui.cpp ${IMGUI_DIR}/imgui_draw.cpp
                             ${IMGUI_DIR}/imgui_tables.cpp ${IMGUI_DIR}/imgui_widgets.cpp
                             ${IMGUI_DIR}/backends/imgui_impl_sdl.cpp
                             ${IMGUI_DIR}/backends/imgui_impl_opengl3.cpp)
target_include_directories(web_imgui SYSTEM PUBLIC ${IMGUI_DIR})
# The backend would pick WebGL 1's dialect for a browser; the renderer speaks GLES 3.0.
target_compile_definitions(web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_link_libraries(web_imgui PUBLIC web_sdl2)
web_third_party(web_imgui)

add_library(platform_libraries INTERFACE)
target_include_directories(platform_libraries SYSTEM INTERFACE
  "${CMAKE_SOURCE_DIR}/src/engine/platform/web_include" "${WEB_SYSTEM_HEADERS}"
  "${WEB_SYSTEM_HEADERS}/stb")
target_link_libraries(platform_libraries INTERFACE web_bullet web_recast web_sqlite web_imgui
                                                   web_sdl2)
