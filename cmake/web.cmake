# The game in a web page (make web): cardvale.js and cardvale.wasm beside index.html, for any
# static file server. Waits suspend the game with Asyncify; exceptions are Emscripten's own.
# The compile options come before the layers' libraries, in CMakeLists.txt.

set(CARDVALE_WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)
# The page's script knows its version, as its service worker names the version's cache.
configure_file(${CARDVALE_WEB_DIR}/page.js ${CMAKE_BINARY_DIR}/page.js @ONLY)
# The page's folder gets its score file as the cardvale command's does.
add_executable(cardvale src/app/web_main.cpp)
target_link_libraries(cardvale PRIVATE cardvale_game)
set_target_properties(cardvale PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${CMAKE_BINARY_DIR}/page.js;${CARDVALE_WEB_DIR}/file_sync.js;${CMAKE_SOURCE_DIR}/data/CARDVALE.HST;${CMAKE_SOURCE_DIR}/cmake/web_functions_that_never_wait.txt"
  RULE_LAUNCH_LINK ${CMAKE_SOURCE_DIR}/cmake/fail_on_link_warning.sh)
target_link_options(cardvale PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=[cv_wait_key,cv_sleep,cv_yield,cv_mount_storage,cv_game_begins,cardvale_lock_storage]"
  -sASYNCIFY_STACK_SIZE=65536
  # Asyncify instruments every function that may, through an indirect call, reach a wait; these
  # hot ones never do (drawing, number forms, the random reals).
  -sASYNCIFY_REMOVE=@${CMAKE_SOURCE_DIR}/cmake/web_functions_that_never_wait.txt
  -lidbfs.js
  --pre-js ${CMAKE_BINARY_DIR}/page.js
  --js-library ${CARDVALE_WEB_DIR}/file_sync.js
  --embed-file ${CMAKE_SOURCE_DIR}/data/CARDVALE.HST@/template/CARDVALE.HST)

# Only what is served goes to site/: the page, the game, the service worker that keeps them for
# offline play (its cache named for the version), the web app manifest and the icons (the
# PNGs made by make web-icons).
set(CARDVALE_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set_target_properties(cardvale PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CARDVALE_SITE_DIR})
configure_file(${CARDVALE_WEB_DIR}/index.html ${CARDVALE_SITE_DIR}/index.html COPYONLY)
configure_file(${CARDVALE_WEB_DIR}/sw.js ${CARDVALE_SITE_DIR}/sw.js @ONLY)
configure_file(${CARDVALE_WEB_DIR}/manifest.webmanifest ${CARDVALE_SITE_DIR}/manifest.webmanifest
               COPYONLY)
foreach(icon icon.svg icon-192.png icon-512.png icon-maskable.png)
  configure_file(${CARDVALE_WEB_DIR}/${icon} ${CARDVALE_SITE_DIR}/${icon} COPYONLY)
endforeach()
