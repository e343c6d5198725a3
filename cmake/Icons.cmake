# The icons are kept as pixel-art text in res/ and turned into .ico files
# at build time, into ${WHEEZLE_ICON_DIR}.
set(WHEEZLE_ICON_DIR ${CMAKE_BINARY_DIR}/res)
set(WHEEZLE_ICONS ${WHEEZLE_ICON_DIR}/wheezle.ico ${WHEEZLE_ICON_DIR}/zibicon.ico)

foreach(icon wheezle zibicon)
    add_custom_command(
        OUTPUT ${WHEEZLE_ICON_DIR}/${icon}.ico
        COMMAND ${CMAKE_COMMAND} -E make_directory ${WHEEZLE_ICON_DIR}
        COMMAND ${WHEEZLE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/pixels_to_ico.py
                ${PROJECT_SOURCE_DIR}/res/${icon}.pixels ${WHEEZLE_ICON_DIR}/${icon}.ico
        DEPENDS ${PROJECT_SOURCE_DIR}/res/${icon}.pixels ${PROJECT_SOURCE_DIR}/tools/pixels_to_ico.py
        COMMENT "Drawing ${icon}.ico")
endforeach()
add_custom_target(wheezle_icons DEPENDS ${WHEEZLE_ICONS})
