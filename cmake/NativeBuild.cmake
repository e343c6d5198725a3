# The native build: the program against platform/ on the SDL host, its
# resources embedded in the binary (ProgramResources.cmake).
# cmake/NativeInstall.cmake says what `cmake --install` lays out.
#
# The tests need GoogleTest; WHEEZLE_TESTS builds them, by default when it
# is installed (scripts/test.sh asks for them, the Debian package build
# leaves them out).

option(WHEEZLE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(WHEEZLE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
# ThreadSanitizer, for the tests where threads meet: the X-loss watch and
# the audio callback beside the program's thread.
option(WHEEZLE_SANITIZE_THREADS "Build with ThreadSanitizer" OFF)
if(WHEEZLE_SANITIZE_THREADS)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

include(cmake/ProgramResources.cmake)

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
