# GoogleTest, built from Debian's source package (googletest, in /usr/src/googletest)
# with the project's own compilers, so that the components' suites build for every
# platform the program does.
set(PELLORY_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${PELLORY_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not in ${PELLORY_GOOGLETEST_SOURCE}: "
                        "install Debian's googletest, or set PELLORY_GOOGLETEST_SOURCE")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# The suites run one test at a time; Windows builds need no pthreads for them.
if(WIN32 OR EMSCRIPTEN)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
# Its warnings are not ours to mend.
block()
    set(CMAKE_COMPILE_WARNING_AS_ERROR OFF)
    add_subdirectory(${PELLORY_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endblock()
include(GoogleTest)
