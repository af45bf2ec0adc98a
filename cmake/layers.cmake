# The game's layers, lowest first; each may use the layers before it and no other. Each is a
# library of its own whose include root holds its own folder alone (a link to src/<layer>), and
# which links the layer below it: a file sees its own layer's headers and those below, so one
# that includes a higher layer does not build. The program entries are not in the libraries.
set(CARDVALE_LAYERS core platform ui records engine strategy app)

set(below "")
foreach(layer IN LISTS CARDVALE_LAYERS)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/src/app/(main|web_main)\\.cpp$")
  # Each build has one platform of its own: the browser's for Emscripten, the terminal's
  # otherwise; the browser has no installed files to find.
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "/src/platform/terminal/")
    list(FILTER sources EXCLUDE REGEX "/src/app/(usage_text|installed_files)\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "/src/platform/web/")
  endif()
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  file(REMOVE ${root}/${layer})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
  add_library(cardvale_${layer} STATIC ${sources})
  target_include_directories(cardvale_${layer} PUBLIC ${root})
  if(below)
    target_link_libraries(cardvale_${layer} PUBLIC cardvale_${below})
  endif()
  set(below ${layer})
endforeach()

# The whole game, for the programs and for the tests and tools that exercise every layer.
add_library(cardvale_game INTERFACE)
target_link_libraries(cardvale_game INTERFACE cardvale_app)
