# cmake -DHEADER=<file.gch> -P pch_checksum.cmake: writes <file.gch>.sum, the checksum the compiler
# cache reads instead of hashing the whole precompiled header at every compile.
if(EXISTS "${HEADER}")
    file(SHA1 "${HEADER}" checksum)
    file(WRITE "${HEADER}.sum" "${checksum}\n")
endif()
