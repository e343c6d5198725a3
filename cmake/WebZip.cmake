# The web download: wheezle-VERSION-web.zip in the build tree, the page's
# static folder as one folder, wheezle/, with its licences: unpacked where
# a web server serves files, it is the page at .../wheezle/, and every URL
# in it is relative, so any folder of any server will do.  Every entry is
# dated the release's day, so that the same sources give the same zip.
set(WHEEZLE_WEB_ZIP ${CMAKE_BINARY_DIR}/wheezle-${PROJECT_VERSION}-web.zip)
set(WHEEZLE_WEB_ZIP_STAGE ${CMAKE_BINARY_DIR}/web-zip-stage)
add_custom_command(
    OUTPUT ${WHEEZLE_WEB_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${WHEEZLE_WEB_ZIP_STAGE} ${WHEEZLE_WEB_ZIP}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${WHEEZLE_PAGE_DIR} ${WHEEZLE_WEB_ZIP_STAGE}/wheezle
    COMMAND ${CMAKE_COMMAND} -E chdir ${WHEEZLE_WEB_ZIP_STAGE}
            ${CMAKE_COMMAND} -E tar cf ${WHEEZLE_WEB_ZIP} --format=zip --mtime=${WHEEZLE_RELEASE_DATE} wheezle
    DEPENDS wheezle wheezle_page ${WHEEZLE_PAGE_DIR}/offline.js
    COMMENT "Packing ${WHEEZLE_WEB_ZIP}")
add_custom_target(wheezle_web_zip ALL DEPENDS ${WHEEZLE_WEB_ZIP})
