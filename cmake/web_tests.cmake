# Tests of the browser build, run from the native tree: they drive the programs `make web` left in
# STACKFORT_WEB_BUILD with node and Debian's headless Chromium.
set(STACKFORT_WEB_BUILD "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "The browser build the web tests run")
find_program(NODE_PROGRAM node REQUIRED)

# One test per level of the build list: the wasm bot wins it as the native one does.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/build.json")
file(READ "${CMAKE_SOURCE_DIR}/data/build.json" build_list)
string(JSON level_count LENGTH "${build_list}" scenes)
math(EXPR last_level "${level_count} - 1")
foreach(level RANGE ${last_level})
  add_test(NAME WebSim.WinsLikeNative.Level${level}
           COMMAND ${NODE_PROGRAM} ${CMAKE_SOURCE_DIR}/tests/web/sim_matches_native.mjs
                   $<TARGET_FILE:stackfort> ${STACKFORT_WEB_BUILD}/stackfort.js ${level})
  set_tests_properties(WebSim.WinsLikeNative.Level${level} PROPERTIES TIMEOUT 300)
endforeach()

# The game in headless Chromium; puppeteer-core comes from the npm registry (tests/web/package.json)
# and drives Debian's browser.
add_test(NAME WebPage COMMAND ${NODE_PROGRAM} --test --test-concurrency=1
                              ${CMAKE_SOURCE_DIR}/tests/web/page_test.mjs)
# The longest test by far (the page's bot plays a level in real time), so it starts first and the
# rest of the suite runs beside it, even in a fresh build folder with no timings from earlier runs.
set_tests_properties(WebPage PROPERTIES TIMEOUT 600 COST 10000 ENVIRONMENT
  "STACKFORT_SITE=${STACKFORT_WEB_BUILD}/site;STACKFORT_SHOTS=${CMAKE_BINARY_DIR}/web-shots")
