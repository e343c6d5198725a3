# wheezle.exe: PE32, i386, GUI subsystem, standing on its own (the C and
# C++ runtimes are linked in statically; the program uses neither library).
# Beside the program's own resources it carries a version resource,
# generated from cmake/wheezle_version.rc.in, and the build packs the
# download, wheezle-VERSION-win32.zip (cmake/WindowsZip.cmake).
enable_language(RC)

set(WHEEZLE_VERSION_RC ${CMAKE_BINARY_DIR}/res/wheezle_version.rc)
configure_file(${PROJECT_SOURCE_DIR}/cmake/wheezle_version.rc.in ${WHEEZLE_VERSION_RC} @ONLY)

add_executable(wheezle WIN32 ${WHEEZLE_SOURCES} res/WHEEZLE.rc ${WHEEZLE_VERSION_RC})
set_target_properties(wheezle PROPERTIES OUTPUT_NAME wheezle)
target_include_directories(wheezle PRIVATE res)
target_compile_options(wheezle PRIVATE -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables)
target_link_options(wheezle PRIVATE -static -Wl,--gc-sections)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(wheezle PRIVATE -Os -ffunction-sections -fdata-sections)
    target_link_options(wheezle PRIVATE -s)
endif()

# windres finds the generated icons through the include path.
set_property(SOURCE res/WHEEZLE.rc APPEND PROPERTY OBJECT_DEPENDS ${WHEEZLE_ICONS})
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${WHEEZLE_ICON_DIR} -I${PROJECT_SOURCE_DIR}/res")
add_dependencies(wheezle wheezle_icons)

include(${PROJECT_SOURCE_DIR}/cmake/WindowsZip.cmake)

if(EXISTS ${PROJECT_SOURCE_DIR}/tests/wine/CMakeLists.txt)
    add_subdirectory(tests/wine)
endif()
