# The Win32 backend, for Windows. Included by the top CMakeLists.txt, which
# made the platform library.
set(win32 ${CMAKE_CURRENT_LIST_DIR})
target_sources(platform PRIVATE
    ${win32}/win32backend.cpp
    ${win32}/win32canvas.cpp
    ${win32}/win32drawing.cpp
    ${win32}/win32fonts.cpp
    ${win32}/win32clock.cpp
    ${win32}/win32keys.cpp
    ${win32}/win32peers.cpp
    ${win32}/win32placement.cpp
    ${win32}/win32unicode.cpp
    ${win32}/win32window.cpp
)
# The wide (UTF-16) API throughout, and no min and max macros to clash with the
# standard library's.
target_compile_definitions(platform PRIVATE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
# AlphaBlend is msimg32's; the finer system tick, where a timer needs it, winmm's.
target_link_libraries(platform PRIVATE comctl32 uxtheme msimg32 gdi32 user32 winmm imm32)

# The window's form description and its pictures, as RCDATA resources named by
# their paths.
set(PELLORY_WINDOW_RESOURCES ${PROJECT_SOURCE_DIR}/res/Pellory_Small.forms.rc)
set_source_files_properties(${PELLORY_WINDOW_RESOURCES} PROPERTIES
    INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/src;${PROJECT_SOURCE_DIR}/res"
    OBJECT_DEPENDS
        "${PROJECT_SOURCE_DIR}/src/ufPellory.form;${PROJECT_SOURCE_DIR}/res/portrait.png;${PROJECT_SOURCE_DIR}/res/running_man.gif")
# A GUI program: no console window.
set(PELLORY_EXECUTABLE_OPTIONS WIN32)
