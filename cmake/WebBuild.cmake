# The web build: the program against platform/ on the web host, built by
# Debian's emscripten into a static folder, ${WHEEZLE_PAGE_DIR}:
#   index.html        the page: the canvas, and readable words if loading fails
#   manifest.webmanifest, icon-192.png, icon-512.png, offline.js
#                     installable, and kept for visits without a network
#   wheezle.js/.wasm  the program, the layer (its dialog font compiled in)
#                     and the host
# Every URL in it is relative, so any static host serves it as it is.
#
# Memory starts at 64 KB: as on the platform, a pointer below that is an
# integer resource name (IS_INTRESOURCE), and the program's strings must
# not be taken for one.  WebAssembly would otherwise put them from 1 KB on.
#
# The modal loops (WinMain's message loop, DialogBoxParamA's, a blocking
# Beep) run as written through ASYNCIFY: only the page's sleeping calls
# unwind the stack.

set(WHEEZLE_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
file(MAKE_DIRECTORY ${WHEEZLE_PAGE_DIR})

include(cmake/ProgramResources.cmake)
add_subdirectory(platform)

add_executable(wheezle $<TARGET_OBJECTS:wheezle_program>)
target_link_libraries(wheezle PRIVATE winapi_startup winapi_web winapi_core winapi_program_resources)
set_target_properties(wheezle PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WHEEZLE_PAGE_DIR})
target_link_options(wheezle PRIVATE
    -sENVIRONMENT=web
    -sGLOBAL_BASE=65536
    -sASYNCIFY
    "-sASYNCIFY_IMPORTS=['wz_wait_event','wz_sleep','wz_wait_tone']"
    -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH
    -sINITIAL_MEMORY=16MB
    -sEXIT_RUNTIME=0
    -sFILESYSTEM=0)

# The folder is a release: the licence, and the font's beside it (the
# dialog font's glyphs are inside wheezle.wasm).
add_custom_command(
    OUTPUT ${WHEEZLE_PAGE_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/platform/host/web/index.html ${WHEEZLE_PAGE_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${WHEEZLE_PAGE_DIR}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/dialog-font-licence.txt
            ${WHEEZLE_PAGE_DIR}/dialog-font-licence.txt
    DEPENDS ${PROJECT_SOURCE_DIR}/platform/host/web/index.html ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/packaging/dialog-font-licence.txt
    COMMENT "Copying the page and its licences")
# Installable and kept for offline visits: the manifest, its icons drawn
# from the pixel art at whole-number steps (6 and 16 times), and the
# service worker, named after this version so that a new one replaces it.
configure_file(${PROJECT_SOURCE_DIR}/platform/host/web/offline.js.in ${WHEEZLE_PAGE_DIR}/offline.js @ONLY)
set(WHEEZLE_PAGE_ICONS)
foreach(size 192 512)
    add_custom_command(
        OUTPUT ${WHEEZLE_PAGE_DIR}/icon-${size}.png
        COMMAND ${WHEEZLE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/pixels_to_png.py
                ${PROJECT_SOURCE_DIR}/res/wheezle.pixels ${size} ${WHEEZLE_PAGE_DIR}/icon-${size}.png
        DEPENDS ${PROJECT_SOURCE_DIR}/res/wheezle.pixels ${PROJECT_SOURCE_DIR}/tools/pixels_to_png.py
        COMMENT "Drawing the page's icon at ${size} px")
    list(APPEND WHEEZLE_PAGE_ICONS ${WHEEZLE_PAGE_DIR}/icon-${size}.png)
endforeach()
add_custom_command(
    OUTPUT ${WHEEZLE_PAGE_DIR}/manifest.webmanifest
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/platform/host/web/manifest.webmanifest
            ${WHEEZLE_PAGE_DIR}/manifest.webmanifest
    DEPENDS ${PROJECT_SOURCE_DIR}/platform/host/web/manifest.webmanifest)
add_custom_target(wheezle_page ALL DEPENDS ${WHEEZLE_PAGE_DIR}/index.html ${WHEEZLE_PAGE_DIR}/manifest.webmanifest
                                           ${WHEEZLE_PAGE_ICONS})
add_dependencies(wheezle wheezle_page)
include(cmake/WebZip.cmake)

enable_testing()
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/web/browser.cmake)
    include(tests/web/browser.cmake)
endif()
