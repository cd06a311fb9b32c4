# The programs of the web build: build-web/salon.html (+ .js, .wasm, .data) for the browser and
# build-web/node/salon.js for headless runs in node with the desktop program's options.
set(SALON_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH "The content the desktop build made")
set(_fonts /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
           /usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf)

set(_web_link -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFETCH=1
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json)

# The browser: the blocking frame loop yields to the page through asyncify; the content and the
# fonts are packed into salon.data; the page starts main itself once the stored files are back.
add_executable(salon src/app/main.cpp)
target_link_libraries(salon PRIVATE host)
# SHELL: keeps each pair whole; CMake would otherwise drop the repeated --preload-file.
set(_packed "SHELL:--preload-file ${SALON_WEB_ASSETS}@/salon/assets")
foreach(font IN LISTS _fonts)
  list(APPEND _packed "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(salon PRIVATE ${_web_link} ${_packed} -sASYNCIFY -sENVIRONMENT=web -lidbfs.js
  -sINVOKE_RUN=0 -sEXPORTED_RUNTIME_METHODS=[callMain,FS] -sEXPORTED_FUNCTIONS=[_main,_salon_audioStarted] "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page-pre.js")
set_target_properties(salon PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/page-pre.js")
configure_file(web/salon.html ${CMAKE_BINARY_DIR}/salon.html COPYONLY)

# Node: the machine's own files, so paths on the command line mean what they mean to build/salon.
add_executable(salon-node src/app/main.cpp)
target_link_libraries(salon-node PRIVATE host)
target_link_options(salon-node PRIVATE ${_web_link} -sENVIRONMENT=node -sNODERAWFS=1
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node-pre.js")
set_target_properties(salon-node PROPERTIES OUTPUT_NAME salon SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/node-pre.js")
