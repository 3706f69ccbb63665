# The browser build's two programs, linked from the same objects:
#   stackfort.js       the command line under node, on the host's file system (the suite plays
#                      levels in wasm with it, as it does with the native program);
#   site/stackfort.js  the game in a page, with the data folder and fonts packed beside it.
# Both link the renderer and the uploader, though under node neither a window nor a request is
# ever made.
set(WEB_COMMON_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                            -sFETCH=1)
# SDL's browser audio calls these helpers of emscripten's JS library, which emscripten links only
# for its own SDL port. Their names start with a dollar sign, which no escaping carries through
# CMake's link line intact, so they reach emcc in a response file.
file(WRITE "${CMAKE_BINARY_DIR}/sdl_audio_helpers.rsp"
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
list(APPEND WEB_COMMON_LINK_OPTIONS "@${CMAKE_BINARY_DIR}/sdl_audio_helpers.rsp")

# The wasm rides inside the script: node 20's own fetch makes the loader fetch a file path and fail,
# so a separate .wasm would need every caller to pass --no-experimental-fetch.
target_link_options(stackfort PRIVATE ${WEB_COMMON_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1
                    -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)

set(WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site")

# The page packs only the glyphs the game bakes (ImGuiLayer's Latin-1 range): the whole of DejaVu
# Sans in two weights is more than half the site, for alphabets no text of the game uses. Outlines
# and metrics are kept as they are, so text is drawn exactly as from the full fonts. The subsets
# keep the system path the game opens.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(WEB_FONT_UNICODES "U+0020-00FF")
set(WEB_FONT_SUBSET_DIR "${CMAKE_BINARY_DIR}/font-subsets")
set(WEB_FONT_PRELOADS "")
set(WEB_FONT_SUBSETS "")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  set(subset "${WEB_FONT_SUBSET_DIR}/${font}")
  add_custom_command(OUTPUT "${subset}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${WEB_FONT_SUBSET_DIR}"
    COMMAND ${PYFTSUBSET} "${WEB_FONT_DIR}/${font}" "--unicodes=${WEB_FONT_UNICODES}"
            "--output-file=${subset}"
    DEPENDS "${WEB_FONT_DIR}/${font}" VERBATIM
    COMMENT "Keeping the game's glyphs of ${font}")
  list(APPEND WEB_FONT_SUBSETS "${subset}")
  list(APPEND WEB_FONT_PRELOADS "--preload-file=${subset}@${WEB_FONT_DIR}/${font}")
endforeach()
add_custom_target(web_font_subsets DEPENDS ${WEB_FONT_SUBSETS})

add_executable(stackfort_site src/app/main.cpp)
link_stackfort(stackfort_site)
target_compile_definitions(stackfort_site PRIVATE STACKFORT_VERSION="${PROJECT_VERSION}"
                                                  STACKFORT_COMMIT="${STACKFORT_COMMIT}")
set_target_properties(stackfort_site PROPERTIES OUTPUT_NAME stackfort
                                                RUNTIME_OUTPUT_DIRECTORY "${WEB_SITE_DIR}")
target_link_options(stackfort_site PRIVATE ${WEB_COMMON_LINK_OPTIONS} -sENVIRONMENT=web -lidbfs.js
  "--pre-js=${CMAKE_SOURCE_DIR}/src/engine/platform/user_data_web.js"
  "--pre-js=${CMAKE_SOURCE_DIR}/src/engine/platform/window_web.js"
  "--pre-js=${CMAKE_SOURCE_DIR}/src/engine/analytics/analytics_settings_web.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/data@/data" ${WEB_FONT_PRELOADS})
add_dependencies(stackfort_site web_font_subsets)
# A data file edited, added or removed repacks the site.
file(GLOB_RECURSE WEB_DATA_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*")
set_property(TARGET stackfort_site APPEND PROPERTY LINK_DEPENDS ${WEB_DATA_FILES} ${WEB_FONT_SUBSETS}
             "${CMAKE_SOURCE_DIR}/src/engine/platform/user_data_web.js"
             "${CMAKE_SOURCE_DIR}/src/engine/platform/window_web.js"
             "${CMAKE_SOURCE_DIR}/src/engine/analytics/analytics_settings_web.js")

# The page, its manifest, service worker and icon are copied as they are.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
foreach(file ${WEB_PAGE_FILES})
  get_filename_component(name ${file} NAME)
  configure_file(${file} "${WEB_SITE_DIR}/${name}" COPYONLY)
endforeach()
