# Precompiled headers: the Qt headers are most of what each file costs to compile, so each kind of
# target parses them once per build. A target takes the precompiled header of a holder of its kind;
# holders compile nothing of ours, so their flags are the build's flags and every target can use
# their header (the compiler checks that, and quietly parses the headers itself where it cannot).
#
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them (the package does, so that a missing
# #include still fails there).
#
# The compiler cache handles precompiled headers only when told to ignore their time stamps. A
# precompiled header is some 150 MB: hashing it cost more than a compile, so the cache reads the
# checksum written beside it once it is built (CCACHE_PCH_EXTSUM).
if(CCACHE_PROGRAM)
    set(PINVARA_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_PCH_EXTSUM=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${PINVARA_CCACHE_LAUNCHER})
    set(CMAKE_C_COMPILER_LAUNCHER ${PINVARA_CCACHE_LAUNCHER})
endif()

set(PINVARA_PRECOMPILED_DIR ${CMAKE_CURRENT_LIST_DIR}/precompiled)

# pinvara_precompiled_holder(kind header library...)
function(pinvara_precompiled_holder kind header)
    set(holder pinvara_precompiled_${kind})
    # A static library rather than objects alone, so that the checksum is written after it is built.
    add_library(${holder} STATIC ${PINVARA_PRECOMPILED_DIR}/holder.cpp)
    target_link_libraries(${holder} PRIVATE ${ARGN})
    target_precompile_headers(${holder} PRIVATE ${PINVARA_PRECOMPILED_DIR}/${header})
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_custom_command(TARGET ${holder} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -DHEADER=${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${holder}.dir/cmake_pch.hxx.gch
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch_checksum.cmake
            VERBATIM)
    endif()
endfunction()

# pinvara_use_precompiled(target kind): kind is core, widgets, gtest or qtest.
function(pinvara_use_precompiled target kind)
    if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} REUSE_FROM pinvara_precompiled_${kind})
    endif()
endfunction()
