# build-web/site/: the page (web/), show.js and show.wasm, and the show's data
# files with a list of them (files.json) that the page loads before WinMain.
# Any static web server can host the folder, at any path.
set(SHOW_SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(GLOB SHOW_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
  ${CMAKE_SOURCE_DIR}/web/*.css)
file(GLOB SHOW_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.fx ${CMAKE_SOURCE_DIR}/assets/*.jpg
  ${CMAKE_SOURCE_DIR}/assets/*.mp3)

# Effects.fx compiled at build time by the native show-effects (web.sh builds it).
set(SHOW_WEB_PREBUILT_EFFECTS "" CACHE FILEPATH "Effects.fx.glsles made by a native build's show-effects")
if(SHOW_WEB_PREBUILT_EFFECTS)
  list(APPEND SHOW_DATA_FILES ${SHOW_WEB_PREBUILT_EFFECTS})
else()
  message(WARNING "SHOW_WEB_PREBUILT_EFFECTS is not set: the site has no compiled effects and the show will not start")
endif()

add_custom_target(show_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SHOW_SITE_DIR}/data
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SHOW_PAGE_FILES} ${SHOW_SITE_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/icons/128x128/show.png
    ${SHOW_SITE_DIR}/show.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE_DIR:show>/show.js $<TARGET_FILE_DIR:show>/show.wasm
    ${SHOW_SITE_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SHOW_DATA_FILES} ${SHOW_SITE_DIR}/data/
  COMMAND ${CMAKE_COMMAND} -DDIR=${SHOW_SITE_DIR}/data -DOUT=${SHOW_SITE_DIR}/files.json
    -P ${CMAKE_SOURCE_DIR}/cmake/web-files-list.cmake
  DEPENDS show ${SHOW_PAGE_FILES} ${SHOW_DATA_FILES}
  COMMENT "Putting the site together in ${SHOW_SITE_DIR}")

# The simulation checker for the browser tests (build-web/check/show-check.js),
# served beside the site by tests/web only.
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/sim_checksum ${CMAKE_BINARY_DIR}/tools/sim_checksum)
