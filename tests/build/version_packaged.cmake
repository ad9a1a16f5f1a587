# SPDX-License-Identifier: MIT
# Fails unless the newest entry of the Debian changelog CHANGELOG is for
# VERSION, the version project() gives.
#     cmake -DVERSION=1.0 -DCHANGELOG=debian/changelog -P version_packaged.cmake
file(STRINGS "${CHANGELOG}" Newest LIMIT_COUNT 1)
if(NOT Newest MATCHES "^radix \\(([^)]+)\\)")
    message(FATAL_ERROR "no version in the first line of ${CHANGELOG}: ${Newest}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "debian/changelog packages ${CMAKE_MATCH_1}; CMakeLists.txt says ${VERSION}")
endif()
