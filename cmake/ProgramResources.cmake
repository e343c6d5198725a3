# The program's resource script compiled by windres (preprocessed against
# our windows.h) into a .res image that the platform embeds in the binary,
# and the program's own code as objects; shared by the native and the web
# build.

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
