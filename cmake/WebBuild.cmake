# The web build: the program against platform/ on the web host, built by
# Debian's emscripten into a static folder, ${WHEEZLE_PAGE_DIR}:
#   index.html        the page: the canvas, and readable words if loading fails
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
    "-sASYNCIFY_IMPORTS=['wz_wait_event','wz_sleep','wz_play_samples']"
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
add_custom_target(wheezle_page ALL DEPENDS ${WHEEZLE_PAGE_DIR}/index.html)
add_dependencies(wheezle wheezle_page)

enable_testing()
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/web/browser.cmake)
    include(tests/web/browser.cmake)
endif()
