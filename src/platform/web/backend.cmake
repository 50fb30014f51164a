# The web backend, for browsers, built with Emscripten. Included by the top
# CMakeLists.txt, which made the platform library.
set(web ${CMAKE_CURRENT_LIST_DIR})
target_sources(platform PRIVATE
    ${web}/webbackend.cpp
    ${web}/webcanvas.cpp
    ${web}/webclock.cpp
    ${web}/webdom.cpp
    ${web}/webdrawing.cpp
    ${web}/webfonts.cpp
    ${web}/webkeys.cpp
    ${web}/webpeers.cpp
    ${web}/websound.cpp
    ${web}/webwindow.cpp
)
set_source_files_properties(${web}/webbackend.cpp PROPERTIES COMPILE_DEFINITIONS
    "PELLORY_APP_NAME=\"${PELLORY_APP_NAME}\"")
# embind reaches the page from C++.
target_link_options(platform PUBLIC -lembind)

# The window's description and its pictures, carried in the wasm as bytes of its own.
set(PELLORY_WINDOW_EMBEDDED
    forms/TForm9=${PROJECT_SOURCE_DIR}/src/ufPellory.form
    res/portrait.png=${PROJECT_SOURCE_DIR}/res/portrait.png
    res/running_man.gif=${PROJECT_SOURCE_DIR}/res/running_man.gif)
# The program is a module the page starts; the browser's event loop runs it.
set(PELLORY_EXECUTABLE_OPTIONS)
