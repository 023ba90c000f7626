# SPDX-License-Identifier: MIT
# libFuzzer targets for the file loaders (tests/fuzz). They need clang's -fsanitize=fuzzer; with
# any other compiler the option is refused with a note rather than half-built. Combine with
# HAULIX_SANITIZE=ON so every input also runs under AddressSanitizer and UBSan.
option(HAULIX_FUZZ "Build the libFuzzer targets for the file loaders (clang only)" OFF)
if(HAULIX_FUZZ)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        add_subdirectory(${PROJECT_SOURCE_DIR}/tests/fuzz ${PROJECT_BINARY_DIR}/tests/fuzz)
    else()
        message(WARNING "HAULIX_FUZZ needs clang (configure with CC=clang CXX=clang++); "
                        "fuzz targets are not built with ${CMAKE_CXX_COMPILER_ID}")
    endif()
endif()
