# The Qt backend. What it needs below Qt lies in folders named after the API
# each part uses: x11 (xcb), fontconfig, canberra (libcanberra), posix, and
# linux for the kernel's timer. Included by the top CMakeLists.txt, which made
# the platform library.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CANBERRA REQUIRED IMPORTED_TARGET libcanberra)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

set(qt ${CMAKE_CURRENT_LIST_DIR})
target_sources(platform PRIVATE
    ${qt}/qtaccessibility.cpp
    ${qt}/qtannouncement.cpp
    ${qt}/qtbackend.cpp
    ${qt}/qtcanvas.cpp
    ${qt}/qtdisplay.cpp
    ${qt}/qtidentity.cpp
    ${qt}/qtkeys.cpp
    ${qt}/qtpeers.cpp
    ${qt}/qtwindow.cpp
    ${qt}/canberra/canberrasound.cpp
    ${qt}/fontconfig/fontconfigfonts.cpp
    ${qt}/linux/linuxclock.cpp
    ${qt}/posix/posixsignals.cpp
    ${qt}/x11/x11display.cpp
    ${qt}/x11/x11placement.cpp
)
# libcanberra is loaded on the first beep; only its header is needed here.
target_include_directories(platform PRIVATE ${CANBERRA_INCLUDE_DIRS})
target_link_libraries(platform PUBLIC Qt6::Widgets PRIVATE PkgConfig::XCB PkgConfig::FONTCONFIG
                                                         ${CMAKE_DL_LIBS})
set_source_files_properties(${qt}/qtidentity.cpp PROPERTIES COMPILE_DEFINITIONS
    "PELLORY_APP_ID=\"${PELLORY_APP_ID}\";PELLORY_APP_NAME=\"${PELLORY_APP_NAME}\"")

# The description, its pictures and the icon's sizes, as Qt resources.
set(PELLORY_WINDOW_RESOURCES ${PROJECT_SOURCE_DIR}/res/Pellory_Small.qrc)
# rcc's first format is the one without the files' times, which are the checkout's and would
# make two builds of one commit differ; the program never asks for them.
set_source_files_properties(${PELLORY_WINDOW_RESOURCES} PROPERTIES AUTORCC_OPTIONS
    "--format-version;1")
