# Writes the bytes of INPUT into OUTPUT as comma-separated C++ literals, 16
# a line, for an array initialiser.  Run as
#   cmake -DINPUT=file.res -DOUTPUT=file.inc -P embed_bytes.cmake
# A generated array (not .incbin) compiles the same on every target the
# native build has, i386 and x86_64 alike, with no assembler in the build.
if(NOT DEFINED INPUT OR NOT DEFINED OUTPUT)
    message(FATAL_ERROR "embed_bytes.cmake: INPUT and OUTPUT must be given")
endif()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
    message(FATAL_ERROR "embed_bytes.cmake: ${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," literals "${hex}")
# 16 literals of 5 characters ("0x00,") a line
string(REPEAT "." 80 line)
string(REGEX REPLACE "(${line})" "\\1\n" literals "${literals}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n${literals}\n")
