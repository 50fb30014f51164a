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

# The time a package gives its files: SOURCE_DATE_EPOCH's, which the scripts set to the
# last commit's (scripts/lib/source-date); without it, the files' own. It is kept in a file
# that the packages depend on, so that a new one makes them again.
set(PELLORY_SOURCE_DATE ${PROJECT_BINARY_DIR}/source-date-epoch)
file(CONFIGURE OUTPUT ${PELLORY_SOURCE_DATE} CONTENT "$ENV{SOURCE_DATE_EPOCH}\n")

# pellory_add_zip(ZIP FILES file... [DEPENDS target...]): makes ZIP of the FILEs (paths, or
# generator expressions of them), with no folder around them, in that order. Info-ZIP's zip
# packs copies of them: -X keeps only the one time a zip has for a file, its modification
# time, which the copies take from SOURCE_DATE_EPOCH (the others, in extra fields, would be
# those of the copying), in UTC, as a zip's times are local ones; and their permissions are
# read and write for the owner and read for all (and run, where the file is a program), not
# what the builder's umask made them.
function(pellory_add_zip zip)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FILES;DEPENDS")
    cmake_path(GET zip STEM LAST_ONLY name)
    set(stage ${PROJECT_BINARY_DIR}/zip/${name})
    set(names)
    foreach(file IN LISTS arg_FILES)
        list(APPEND names $<PATH:GET_FILENAME,${file}>)
    endforeach()
    set(touch)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(touch COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
                  touch -d @$ENV{SOURCE_DATE_EPOCH} ${names})
    endif()
    add_custom_command(OUTPUT ${zip}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${zip}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
        COMMAND ${CMAKE_COMMAND} -E copy ${arg_FILES} ${stage}
        COMMAND ${CMAKE_COMMAND} -E chdir ${stage} chmod u+rw,go=u-w ${names}
        ${touch}
        COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E env TZ=UTC
                zip -X -q ${zip} ${names}
        DEPENDS ${arg_FILES} ${arg_DEPENDS} ${PELLORY_SOURCE_DATE}
        COMMENT "Packing ${name}.zip"
        VERBATIM)
endfunction()
