# Files carried inside an executable as bytes of its own, for platforms with no
# resource system of their own to carry them (the tests' backend, the browser):
#
#   pellory_embed_files(TARGET target FUNCTION name FILES resource=path...)
#
# adds to target a source defining
#
#   std::optional<std::string_view> name(std::string_view resource);
#
# which finds each file by the resource name given for it ("forms/TForm9"). The
# source is written at build time, again whenever a file changes.
function(pellory_embed_files)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;FUNCTION" "FILES")
    if(NOT arg_TARGET OR NOT arg_FUNCTION OR NOT arg_FILES OR arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "pellory_embed_files(TARGET target FUNCTION name FILES name=path...)")
    endif()
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${arg_FUNCTION}.cpp)
    set(paths)
    foreach(entry IN LISTS arg_FILES)
        string(REGEX REPLACE "^[^=]*=" "" path "${entry}")
        list(APPEND paths ${path})
    endforeach()
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DFUNCTION=${arg_FUNCTION}
                "-DFILES=${arg_FILES}" -P ${PELLORY_EMBED_SCRIPT}
        DEPENDS ${paths} ${PELLORY_EMBED_SCRIPT}
        COMMENT "Embedding ${arg_FUNCTION}'s files"
        VERBATIM)
    target_sources(${arg_TARGET} PRIVATE ${output})
endfunction()
set(PELLORY_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFilesScript.cmake)
