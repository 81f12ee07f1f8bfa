# The game in a browser: `emcmake cmake -S . -B build-web` (make web).  Only the zamu program,
# with the web page's backend (platform/web/) in place of the SDL2 window (platform/window/) and
# the PNG writer, and the engine's bench for the page's ?bench.  Nothing is looked up or
# downloaded: no SDL2, libpng or test libraries, and none of emscripten's own ports.
file(GLOB ZAMU_WEB_SOURCES CONFIGURE_DEPENDS
  control/*.cpp display/*.cpp rules/*.cpp search/*.cpp book/*.cpp
  platform/*.cpp platform/headless/*.cpp platform/web/*.cpp uci/*.cpp)
list(FILTER ZAMU_WEB_SOURCES EXCLUDE REGEX "/platform/png_writer\\.cpp$")
list(FILTER ZAMU_WEB_SOURCES EXCLUDE REGEX "/control/fuzz_[^/]*\\.cpp$")
list(FILTER ZAMU_WEB_SOURCES EXCLUDE REGEX "/uci/(main|fuzz_[^/]*)\\.cpp$")
list(APPEND ZAMU_WEB_SOURCES uci/web/page_bench.cpp desktop/icon.cpp)

set(ZAMU_WEB_LIBRARY ${CMAKE_SOURCE_DIR}/platform/web/browser_library.js)
set(ZAMU_WEB_PAGE ${CMAKE_SOURCE_DIR}/platform/web/index.html)

# Two builds of the program.  zamu.js/zamu.wasm is for the browsers that suspend WebAssembly at
# a promise (JavaScript Promise Integration: the page wraps the two waits and the exports that
# reach them): it has no instrumentation at all, and since every such browser has WebAssembly's
# vector instructions, it uses them (-msimd128: the search finds a node's move classes sixteen
# entries at a time).  zamu-asyncify.js/.wasm is for the others: plain WebAssembly that every
# browser runs, where Asyncify unwinds the program at its waits.  Asyncify's instrumentation
# reaches every function that can reach an indirect call, the whole search among them: that
# build's engine is the slower.
# Link-time optimisation lets the engine's hot functions inline across files: the search runs
# about 1.7 times as fast as without it.  The other later WebAssembly features (sign extension,
# bulk memory, non-trapping conversions) were measured with bench/web_bench.sh and changed
# nothing beyond the noise.
foreach(objects zamu-web-objects zamu-web-plain-objects)
  add_library(${objects} OBJECT ${ZAMU_WEB_SOURCES})
  target_include_directories(${objects} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${objects} PRIVATE -O3 -flto)
endforeach()
target_compile_options(zamu-web-objects PRIVATE -msimd128)
# Exceptions are not caught in the browser build: nothing there requests a quit (UserQuit) and
# no key script can end (ScriptEnded), and catching costs the search much of its speed.
set(ZAMU_WEB_LINK_OPTIONS
  -O3 -flto
  --js-library ${ZAMU_WEB_LIBRARY}
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s INVOKE_RUN=0"
  "SHELL:-s EXIT_RUNTIME=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s EXPORTED_FUNCTIONS=[_main,_zamu_page_key,_zamu_page_click,_zamu_page_line,_zamu_page_keys,_zamu_page_bench]")

# The page starts this one's main itself (browser_library.js), as a promise.
add_executable(zamu $<TARGET_OBJECTS:zamu-web-objects>)
set_target_properties(zamu PROPERTIES SUFFIX ".js" LINK_DEPENDS ${ZAMU_WEB_LIBRARY})
target_link_options(zamu PRIVATE ${ZAMU_WEB_LINK_OPTIONS} -msimd128
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS,stringToUTF8,lengthBytesUTF8,stackSave,stackAlloc,stackRestore]")

# Asyncify only unwinds at the page's two waits; the stack it saves holds the deepest search.
add_executable(zamu-asyncify $<TARGET_OBJECTS:zamu-web-plain-objects>)
set_target_properties(zamu-asyncify PROPERTIES SUFFIX ".js" LINK_DEPENDS ${ZAMU_WEB_LIBRARY})
target_link_options(zamu-asyncify PRIVATE ${ZAMU_WEB_LINK_OPTIONS}
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_IMPORTS=[zamu_page_wait,zamu_page_yield]"
  "SHELL:-s ASYNCIFY_STACK_SIZE=1048576"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[ccall,callMain,FS,stringToUTF8,lengthBytesUTF8,stackSave,stackAlloc,stackRestore]")

# The page, next to the program it loads, with its manifest.
configure_file(${ZAMU_WEB_PAGE} ${CMAKE_BINARY_DIR}/index.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/platform/web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)

# The page's icons (the favicon, the installed page's 192 and 512) are the desktop icons, drawn
# by the natively built zamu-icon: `make web` builds it in build/ first.
set(ZAMU_ICON_TOOL ${CMAKE_SOURCE_DIR}/build/zamu-icon CACHE FILEPATH "the native zamu-icon that draws the page's icons")
set(ZAMU_WEB_ICONS)
foreach(size 48 192 512)
  set(icon ${CMAKE_BINARY_DIR}/icons/zamu-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
    COMMAND ${ZAMU_ICON_TOOL} ${size} ${icon}
    DEPENDS ${ZAMU_ICON_TOOL} VERBATIM)
  list(APPEND ZAMU_WEB_ICONS ${icon})
endforeach()

# The service worker, stamped with the version of the files it keeps offline.
set(ZAMU_SERVICE_WORKER_TEMPLATE ${CMAKE_SOURCE_DIR}/platform/web/service_worker.js.in)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${CMAKE_BINARY_DIR} -DTEMPLATE=${ZAMU_SERVICE_WORKER_TEMPLATE}
          -P ${CMAKE_SOURCE_DIR}/platform/web/stamp_service_worker.cmake
  DEPENDS zamu zamu-asyncify ${ZAMU_WEB_ICONS} ${ZAMU_SERVICE_WORKER_TEMPLATE} ${ZAMU_WEB_PAGE}
          ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/manifest.webmanifest
          ${CMAKE_SOURCE_DIR}/platform/web/stamp_service_worker.cmake
  VERBATIM)
add_custom_target(zamu-page ALL DEPENDS ${CMAKE_BINARY_DIR}/service-worker.js)
