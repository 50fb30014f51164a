# What the executable carries besides its code, and how the program installs:
# the Windows resources, the Linux desktop files, and the Debian package.

include(GNUInstallDirs)

# The licence is LICENSE, MIT's text with the copyright line; the packages carry it, and
# what they say of it comes from there: the copyright holder (PELLORY_COPYRIGHT, "2026 the
# Pellory_Small developers") and the text below that line (PELLORY_LICENSE_TEXT, as Debian's
# copyright file writes a field's lines: each indented by a space, an empty one as " .").
set(PELLORY_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PELLORY_LICENSE})
file(READ ${PELLORY_LICENSE} license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "${PELLORY_LICENSE} has no line \"Copyright (c) ...\" before its text")
endif()
set(PELLORY_COPYRIGHT ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(PELLORY_LICENSE_TEXT " ${license}")

# The version lives only in project(); the Windows resources are filled in from it.
configure_file(${PROJECT_SOURCE_DIR}/res/Pellory_Small.rc.in
               ${PROJECT_BINARY_DIR}/res/Pellory_Small.rc @ONLY)
if(WIN32)
    set(rc ${PROJECT_BINARY_DIR}/res/Pellory_Small.rc)
    set(res ${PROJECT_SOURCE_DIR}/res)
    target_sources(Pellory_Small PRIVATE ${rc})
    # The icon and the manifest stay in res/, beside the template the script was made from.
    set_source_files_properties(${rc} PROPERTIES
        INCLUDE_DIRECTORIES ${res}
        OBJECT_DEPENDS "${res}/Pellory_Small.ico;${res}/Pellory_Small.manifest")
    if(MSVC)
        # The resource script brings the manifest; a second one from the linker would clash.
        target_link_options(Pellory_Small PRIVATE /MANIFEST:NO)
    endif()
endif()

# The Debian package's name, which its documentation's folder takes too.
set(CPACK_PACKAGE_NAME pellory-small)

install(TARGETS Pellory_Small RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/res/${PELLORY_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/res/${PELLORY_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size 256 48 32 24 16)
        install(FILES ${PROJECT_SOURCE_DIR}/res/icons/${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${PELLORY_APP_ID}.png)
    endforeach()
    # Where Debian keeps a package's licence: in its machine-readable copyright format.
    configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in
                   ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
endif()

# cpack -G DEB: the library packages come from dpkg-shlibdeps; the rest are what
# the program needs at run time without linking to it.
# All four numbers: CPack's default drops the fourth.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pellory_Small developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-minute countdown clock")
set(CPACK_PACKAGE_DESCRIPTION
    "A small light-green window that counts sixty seconds down to 0:00 and beeps.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 platform plugin, and the Tahoma stand-in font the window's layout is sized for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-extra")
# The caption's CJK characters; and for the beep to be heard as the desktop's alert sound, the
# sound library's way to the sound server, a sound theme and the server itself (PulseAudio, or
# PipeWire speaking its protocol). Without them the beep is the display's bell.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-wqy-microhei, libcanberra0, libcanberra-pulse, sound-theme-freedesktop, pulseaudio | pipewire-pulse")
include(CPack)
