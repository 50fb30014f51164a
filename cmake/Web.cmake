# The web build: the page (index.html, the program's JavaScript and wasm, its
# icon and its web app manifest), static files any web server can serve from
# the build folder; the components' suites under node; and the tests in a
# browser. Included by the top CMakeLists.txt for Emscripten.

# The program as a module of the page: its memory grows with the pictures it reads,
# and the page holds its start until the window's font is there.
set(PELLORY_WEB_LINK_OPTIONS -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=addRunDependency,removeRunDependency)
target_link_options(Pellory_Small PRIVATE ${PELLORY_WEB_LINK_OPTIONS})

# The icon is the favicon at 256 pixels, and at the 192 and 512 that browsers
# ask of an app too.
set(PELLORY_WEB_FILES ${PROJECT_BINARY_DIR}/index.html ${PROJECT_BINARY_DIR}/manifest.webmanifest
    ${PROJECT_BINARY_DIR}/icon.png ${PROJECT_BINARY_DIR}/icon-192.png
    ${PROJECT_BINARY_DIR}/icon-512.png)
add_custom_command(OUTPUT ${PELLORY_WEB_FILES}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/web/index.html
            ${PROJECT_SOURCE_DIR}/packaging/web/manifest.webmanifest ${PROJECT_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/icons/256.png
            ${PROJECT_BINARY_DIR}/icon.png
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/icons/192.png
            ${PROJECT_BINARY_DIR}/icon-192.png
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/icons/512.png
            ${PROJECT_BINARY_DIR}/icon-512.png
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/web/index.html
            ${PROJECT_SOURCE_DIR}/packaging/web/manifest.webmanifest
            ${PROJECT_SOURCE_DIR}/res/icons/256.png ${PROJECT_SOURCE_DIR}/res/icons/192.png
            ${PROJECT_SOURCE_DIR}/res/icons/512.png
    COMMENT "The page around the program")
# The stand-in for Tahoma, carried by the page so that its text and the window's
# size are the same on every computer: the printable ASCII of DejaVu Sans
# Condensed as Debian ships it, with all of the font's names, its licence among them.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(PELLORY_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/DejaVuSansCondensed.woff2
    COMMAND ${PYFTSUBSET} ${PELLORY_WEB_FONT} --unicodes=U+0020-007E --name-IDs=*
            --flavor=woff2 --output-file=${PROJECT_BINARY_DIR}/DejaVuSansCondensed.woff2
    DEPENDS ${PELLORY_WEB_FONT}
    COMMENT "The page's font" VERBATIM)
list(APPEND PELLORY_WEB_FILES ${PROJECT_BINARY_DIR}/DejaVuSansCondensed.woff2)

# The service worker that keeps all of them for the page to start offline, named
# by what they hold.
set(PELLORY_WEB_KEPT index.html manifest.webmanifest icon.png icon-192.png icon-512.png
    DejaVuSansCondensed.woff2 Pellory_Small.js Pellory_Small.wasm)
list(JOIN PELLORY_WEB_KEPT "," kept)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/packaging/web/service-worker.js
            -DOUTPUT=${PROJECT_BINARY_DIR}/service-worker.js -DFOLDER=${PROJECT_BINARY_DIR}
            -DFILES=${kept} -P ${PROJECT_SOURCE_DIR}/cmake/WebServiceWorker.cmake
    DEPENDS ${PELLORY_WEB_FILES} Pellory_Small ${PROJECT_SOURCE_DIR}/packaging/web/service-worker.js
            ${PROJECT_SOURCE_DIR}/cmake/WebServiceWorker.cmake
    COMMENT "The page's service worker")
list(APPEND PELLORY_WEB_FILES ${PROJECT_BINARY_DIR}/service-worker.js)
add_custom_target(web_page ALL DEPENDS ${PELLORY_WEB_FILES})

# A zip of the page's files, for a web server of any kind.
set(PELLORY_WEB_ZIP ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-web.zip)
set(web_zip_files ${PELLORY_WEB_KEPT} service-worker.js)
list(TRANSFORM web_zip_files PREPEND ${PROJECT_BINARY_DIR}/)
pellory_add_zip(${PELLORY_WEB_ZIP} FILES ${web_zip_files} DEPENDS Pellory_Small web_page)
add_custom_target(web_package DEPENDS ${PELLORY_WEB_ZIP})

include(CTest)
if(BUILD_TESTING)
    include(cmake/GoogleTest.cmake)
    add_subdirectory(tests/shared)
    add_subdirectory(tests/web)
endif()
