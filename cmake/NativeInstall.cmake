# What `cmake --install` lays out for the native program, under any prefix,
# where the Filesystem Hierarchy Standard and freedesktop.org's menu,
# icon-theme and AppStream conventions look for it:
#
#   bin/wheezle
#   share/applications/org.example.Wheezle.desktop     the menu entry
#   share/icons/hicolor/NxN/apps/org.example.Wheezle.png
#   share/metainfo/org.example.Wheezle.metainfo.xml    for software centres
#   share/man/man6/wheezle.6
#   share/doc/wheezle/README.md, LICENSE, docs/keyboard-help.png
#       (the README's screenshot beside it; the Debian package compresses
#       the README, as it does every document over 4 kB)
#
# The sources are in packaging/linux/; the metainfo and the manual page
# name PROJECT_VERSION and are configured here.  The icons are drawn from
# res/wheezle.pixels by tools/pixels_to_png.py in whole-number steps.
include(GNUInstallDirs)

set(WHEEZLE_APP_ID org.example.Wheezle)
set(WHEEZLE_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/linux)
set(WHEEZLE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS wheezle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${WHEEZLE_PACKAGING}/${WHEEZLE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${WHEEZLE_PACKAGING}/${WHEEZLE_APP_ID}.metainfo.xml.in
               ${WHEEZLE_PACKAGING_OUT}/${WHEEZLE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${WHEEZLE_PACKAGING_OUT}/${WHEEZLE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

configure_file(${WHEEZLE_PACKAGING}/wheezle.6.in ${WHEEZLE_PACKAGING_OUT}/wheezle.6 @ONLY)
install(FILES ${WHEEZLE_PACKAGING_OUT}/wheezle.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/keyboard-help.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

set(WHEEZLE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(WHEEZLE_PNG_ICONS)
foreach(size ${WHEEZLE_ICON_SIZES})
    set(png ${WHEEZLE_PACKAGING_OUT}/icons/${size}x${size}/${WHEEZLE_APP_ID}.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${WHEEZLE_PACKAGING_OUT}/icons/${size}x${size}
        COMMAND ${WHEEZLE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/pixels_to_png.py
                ${PROJECT_SOURCE_DIR}/res/wheezle.pixels ${size} ${png}
        DEPENDS ${PROJECT_SOURCE_DIR}/res/wheezle.pixels ${PROJECT_SOURCE_DIR}/tools/pixels_to_png.py
                ${PROJECT_SOURCE_DIR}/tools/pixels_to_ico.py ${PROJECT_SOURCE_DIR}/tools/png.py
        COMMENT "Drawing the ${size}x${size} menu icon")
    list(APPEND WHEEZLE_PNG_ICONS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(wheezle_png_icons ALL DEPENDS ${WHEEZLE_PNG_ICONS})
