# The game's layers, lowest first, each with the layers it stands on: the console and the
# records both stand on the platform alone, and the engine on both. Each is a library of its own
# whose include root holds its own folder alone (links to src/<layer>), and which links the
# layers it stands on: a file sees its own layer's headers and those below it, so one that
# includes another layer does not build. Every header is compiled on its own against its layer's
# include root, so a header that no file of its layer includes is held to it too. The program
# entries are not in the libraries.
set(CARDVALE_LAYERS core platform ui records engine strategy app)
# The strategy lab stands on the whole game, and no layer stands on it; the page has none.
if(NOT EMSCRIPTEN)
  list(APPEND CARDVALE_LAYERS lab)
endif()
set(CARDVALE_LAYER_platform core)
set(CARDVALE_LAYER_ui platform)
set(CARDVALE_LAYER_records platform)
set(CARDVALE_LAYER_engine ui records)
set(CARDVALE_LAYER_strategy engine)
set(CARDVALE_LAYER_app strategy)
set(CARDVALE_LAYER_lab app)

# The headers of a folder as translation units of their own: one generated file each, which
# includes the header alone.
function(cardvale_header_checks out_var folder prefix headers)
  set(checks "")
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH relative ${folder} ${header})
    string(MAKE_C_IDENTIFIER "${prefix}/${relative}" flat)
    set(check ${CMAKE_BINARY_DIR}/header_checks/${flat}.cpp)
    file(GENERATE OUTPUT ${check} CONTENT "#include \"${prefix}/${relative}\"\n")
    list(APPEND checks ${check})
  endforeach()
  set(${out_var} ${checks} PARENT_SCOPE)
endfunction()

# Each build has one screen platform of its own, above the platform layer: the browser's for
# Emscripten, the terminal's otherwise. Only the programs and the tests link it.
if(EMSCRIPTEN)
  set(CARDVALE_SCREEN_PLATFORM web)
else()
  set(CARDVALE_SCREEN_PLATFORM terminal)
endif()

foreach(layer IN LISTS CARDVALE_LAYERS)
  set(folder ${CMAKE_SOURCE_DIR}/src/${layer})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${folder}/*.h)
  list(FILTER sources EXCLUDE REGEX "/src/(app/(main|web_main)|lab/main)\\.cpp$")
  # The browser has no installed files to find.
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "/src/app/(usage_text|installed_files)\\.cpp$")
    list(FILTER headers EXCLUDE REGEX "/src/app/(usage_text|installed_files)\\.h$")
  endif()
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  if(layer STREQUAL "platform")
    # The screen platforms have libraries of their own: the layer's root links its files one by
    # one, leaving their folders out.
    list(FILTER sources EXCLUDE REGEX "/src/platform/(terminal|web)/")
    list(FILTER headers EXCLUDE REGEX "/src/platform/(terminal|web)/")
    file(MAKE_DIRECTORY ${root}/platform)
    foreach(file IN LISTS headers)
      get_filename_component(name ${file} NAME)
      file(CREATE_LINK ${file} ${root}/platform/${name} SYMBOLIC)
    endforeach()
  else()
    file(CREATE_LINK ${folder} ${root}/${layer} SYMBOLIC)
  endif()
  cardvale_header_checks(checks ${folder} ${layer} "${headers}")
  add_library(cardvale_${layer} STATIC ${sources} ${checks})
  target_include_directories(cardvale_${layer} PUBLIC ${root})
  foreach(below IN LISTS CARDVALE_LAYER_${layer})
    target_link_libraries(cardvale_${layer} PUBLIC cardvale_${below})
  endforeach()
endforeach()

# The screen platform: its own folder under its own root, above the platform layer.
set(folder ${CMAKE_SOURCE_DIR}/src/platform/${CARDVALE_SCREEN_PLATFORM})
set(root ${CMAKE_BINARY_DIR}/layers/${CARDVALE_SCREEN_PLATFORM})
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root}/platform)
file(CREATE_LINK ${folder} ${root}/platform/${CARDVALE_SCREEN_PLATFORM} SYMBOLIC)
file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
cardvale_header_checks(checks ${folder} platform/${CARDVALE_SCREEN_PLATFORM} "${headers}")
add_library(cardvale_${CARDVALE_SCREEN_PLATFORM} STATIC ${sources} ${checks})
target_include_directories(cardvale_${CARDVALE_SCREEN_PLATFORM} PUBLIC ${root})
target_link_libraries(cardvale_${CARDVALE_SCREEN_PLATFORM} PUBLIC cardvale_platform)

# The whole game with its screen platform, for the programs and for the tests and tools that
# exercise every layer.
add_library(cardvale_game INTERFACE)
target_link_libraries(cardvale_game INTERFACE cardvale_app cardvale_${CARDVALE_SCREEN_PLATFORM})

# Each of the game's libraries (cardvale_*, static) with the libraries it links, from the target
# graph once every target is defined: the check that no layer uses a symbol of the game that only
# a higher layer defines reads it (tools/check_layer_symbols.sh), so a new layer is checked as
# soon as it is a library.
function(cardvale_game_libraries out_var directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" AND target MATCHES "^cardvale_")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    cardvale_game_libraries(below ${subdirectory})
    list(APPEND found ${below})
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

function(cardvale_write_layer_listing)
  cardvale_game_libraries(libraries ${CMAKE_SOURCE_DIR})
  set(listing "")
  foreach(target IN LISTS libraries)
    string(APPEND listing "${target} $<TARGET_FILE:${target}>"
           " $<JOIN:$<TARGET_PROPERTY:${target},LINK_LIBRARIES>, >\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layer_libraries.txt CONTENT "${listing}")
endfunction()

# Before CMake 3.19, which can defer the call to the end, the layers defined here are listed.
if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.19)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL cardvale_write_layer_listing)
else()
  cardvale_write_layer_listing()
endif()
