# The Windows download: wheezle-VERSION-win32.zip in the build tree, holding
# wheezle.exe, README.txt and LICENSE.txt, the two texts with the CR LF line
# ends that Notepad expects.  Built with every build of the Windows tree.

set(WHEEZLE_ZIP ${CMAKE_BINARY_DIR}/wheezle-${PROJECT_VERSION}-win32.zip)
add_custom_command(
    OUTPUT ${WHEEZLE_ZIP}
    COMMAND ${CMAKE_COMMAND}
            -DEXE=$<TARGET_FILE:wheezle>
            -DREADME=${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
            -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
            -DVERSION=${PROJECT_VERSION}
            -DSTAGE=${CMAKE_BINARY_DIR}/zip-stage
            -DZIP=${WHEEZLE_ZIP}
            -DMTIME=${WHEEZLE_RELEASE_DATE}
            -P ${PROJECT_SOURCE_DIR}/cmake/make_zip.cmake
    DEPENDS wheezle ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/cmake/make_zip.cmake
    COMMENT "Packing ${WHEEZLE_ZIP}")
add_custom_target(wheezle_zip ALL DEPENDS ${WHEEZLE_ZIP})
