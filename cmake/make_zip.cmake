# Packs the Windows download (run with cmake -P by cmake/WindowsZip.cmake):
# EXE, README (a template that names VERSION) and LICENSE into ZIP, the
# texts as README.txt and LICENSE.txt with CR LF line ends, every entry
# dated MTIME so that the same sources give the same zip.

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY_FILE ${EXE} ${STAGE}/wheezle.exe)

function(write_crlf source target)
    file(READ ${source} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${target} "${text}")
endfunction()
# The README names the version.
set(PROJECT_VERSION ${VERSION})
configure_file(${README} ${STAGE}/README.in.txt @ONLY)
write_crlf(${STAGE}/README.in.txt ${STAGE}/README.txt)
file(REMOVE ${STAGE}/README.in.txt)
write_crlf(${LICENSE} ${STAGE}/LICENSE.txt)

file(REMOVE ${ZIP})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --mtime=${MTIME}
            wheezle.exe README.txt LICENSE.txt
    WORKING_DIRECTORY ${STAGE}
    COMMAND_ERROR_IS_FATAL ANY)
