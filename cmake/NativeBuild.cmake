# The native build: the program against platform/, its resource script
# compiled by windres (preprocessed against our windows.h) into a .res image
# that the platform embeds in the binary.  cmake/NativeInstall.cmake says
# what `cmake --install` lays out.
#
# The tests need GoogleTest; WHEEZLE_TESTS builds them, by default when it
# is installed (scripts/test.sh asks for them, the Debian package build
# leaves them out).

option(WHEEZLE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(WHEEZLE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(WHEEZLE_WINDRES NAMES i686-w64-mingw32-windres x86_64-w64-mingw32-windres windres REQUIRED)

set(WHEEZLE_RES ${CMAKE_BINARY_DIR}/res/wheezle.res)
add_custom_command(
    OUTPUT ${WHEEZLE_RES}
    COMMAND ${WHEEZLE_WINDRES}
            --preprocessor=cpp --preprocessor-arg=-nostdinc --preprocessor-arg=-DRC_INVOKED
            -I${PROJECT_SOURCE_DIR}/platform/include -I${PROJECT_SOURCE_DIR}/res -I${WHEEZLE_ICON_DIR}
            -O res ${PROJECT_SOURCE_DIR}/res/WHEEZLE.rc -o ${WHEEZLE_RES}
    DEPENDS ${PROJECT_SOURCE_DIR}/res/WHEEZLE.rc ${PROJECT_SOURCE_DIR}/res/resource.h
            ${PROJECT_SOURCE_DIR}/platform/include/windows.h ${WHEEZLE_ICONS}
    COMMENT "Compiling the resource script")
add_custom_target(wheezle_res DEPENDS ${WHEEZLE_RES})

# The program's own code, compiled once, linked into the real binary and
# into the tests that drive it through the headless host.
add_library(wheezle_program OBJECT ${WHEEZLE_SOURCES})
target_include_directories(wheezle_program PRIVATE res PUBLIC platform/include)

add_subdirectory(platform)

# The program as a person runs it: on the SDL host.
if(TARGET winapi_sdl)
    add_executable(wheezle $<TARGET_OBJECTS:wheezle_program>)
    target_link_libraries(wheezle PRIVATE winapi_startup winapi_sdl winapi_core winapi_program_resources)
    # --version answers with the project's version.
    target_compile_definitions(winapi_startup PRIVATE WHEEZLE_VERSION="${PROJECT_VERSION}")
    include(${PROJECT_SOURCE_DIR}/cmake/NativeInstall.cmake)
endif()

if(NOT DEFINED WHEEZLE_TESTS)
    find_package(GTest QUIET)
    set(WHEEZLE_TESTS_DEFAULT ${GTest_FOUND})
endif()
option(WHEEZLE_TESTS "Build the tests (needs GoogleTest)" ${WHEEZLE_TESTS_DEFAULT})
if(WHEEZLE_TESTS)
    enable_testing()
    add_subdirectory(tests)
    add_subdirectory(tests/package)
endif()
