# The web build: the page (index.html, the program's JavaScript and wasm, its
# icon and its web app manifest), static files any web server can serve from
# the build folder; the components' suites under node; and the tests in a
# browser. Included by the top CMakeLists.txt for Emscripten.

# The program as a module of the page: its memory grows with the pictures it reads.
set(PELLORY_WEB_LINK_OPTIONS -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1)
target_link_options(Pellory_Small PRIVATE ${PELLORY_WEB_LINK_OPTIONS})

set(PELLORY_WEB_FILES ${PROJECT_BINARY_DIR}/index.html ${PROJECT_BINARY_DIR}/manifest.webmanifest
    ${PROJECT_BINARY_DIR}/icon.png)
add_custom_command(OUTPUT ${PELLORY_WEB_FILES}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/web/index.html
            ${PROJECT_SOURCE_DIR}/packaging/web/manifest.webmanifest ${PROJECT_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/icons/256.png
            ${PROJECT_BINARY_DIR}/icon.png
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/web/index.html
            ${PROJECT_SOURCE_DIR}/packaging/web/manifest.webmanifest
            ${PROJECT_SOURCE_DIR}/res/icons/256.png
    COMMENT "The page around the program")
add_custom_target(web_page ALL DEPENDS ${PELLORY_WEB_FILES})

# A zip of the page's files, for a web server of any kind.
set(PELLORY_WEB_ZIP ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-web.zip)
set(web_zip_files index.html manifest.webmanifest icon.png Pellory_Small.js Pellory_Small.wasm)
list(TRANSFORM web_zip_files PREPEND ${PROJECT_BINARY_DIR}/)
pellory_add_zip(${PELLORY_WEB_ZIP} FILES ${web_zip_files} DEPENDS Pellory_Small web_page)
add_custom_target(web_package DEPENDS ${PELLORY_WEB_ZIP})

include(CTest)
if(BUILD_TESTING)
    include(cmake/GoogleTest.cmake)
    add_subdirectory(tests/shared)
    add_subdirectory(tests/web)
endif()
