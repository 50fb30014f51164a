# What makes two builds of one commit the same bytes, in any folder and at any time
# (reproducible builds; scripts/check-reproducible checks it). Included by the top
# CMakeLists.txt before any target.

# The folders' paths stay out of what is compiled: in the debug information and in
# __FILE__, the source folder is ".", and so is the build folder (given last, so that it
# wins for a build folder inside the source folder).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
# moc's files include each header by its path from an include folder (src/), not by one
# from the build folder to the source folder.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
# MinGW's linker would put the time of the link in the PE header; 0 instead.
if(MINGW)
    add_link_options(LINKER:--no-insert-timestamp)
endif()
