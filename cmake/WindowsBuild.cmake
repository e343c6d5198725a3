# wheezle.exe: PE32, i386, GUI subsystem, standing on its own (the C and
# C++ runtimes are linked in statically; the program uses neither library).
enable_language(RC)

add_executable(wheezle WIN32 ${WHEEZLE_SOURCES} res/WHEEZLE.rc)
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

if(EXISTS ${PROJECT_SOURCE_DIR}/tests/wine/CMakeLists.txt)
    add_subdirectory(tests/wine)
endif()
