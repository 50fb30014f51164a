# The artwork, the icon, the Windows resources and the installed package: their
# structure, and that the committed files are exactly what their generators make.

if(NOT PELLORY_APP_ID)
    message(FATAL_ERROR "cmake/Install.cmake must be included before the tests")
endif()

# What each picture is made of comes from its generator's design (tools/).
pellory_add_test(NAME tst_portrait SOURCES tst_portrait.cpp
    LIBRARIES Qt6::Gui PNG::PNG INCLUDES ${PROJECT_SOURCE_DIR}/tools
    DEFINITIONS PORTRAIT_PNG="${PROJECT_SOURCE_DIR}/res/portrait.png" LABELS artwork)
pellory_add_test(NAME tst_running_man_gif SOURCES tst_running_man_gif.cpp
    LIBRARIES GIF::GIF INCLUDES ${PROJECT_SOURCE_DIR}/tools
    DEFINITIONS RUNNING_MAN_GIF="${PROJECT_SOURCE_DIR}/res/running_man.gif" LABELS artwork)

foreach(artwork portrait.png:make_portrait running_man.gif:make_running_man)
    string(REPLACE ":" ";" artwork "${artwork}")
    list(GET artwork 0 file)
    list(GET artwork 1 generator)
    pellory_add_test(NAME ${file}_is_generated LABELS artwork
        COMMAND sh -c "$<TARGET_FILE:${generator}> ${file} && cmp ${file} ${PROJECT_SOURCE_DIR}/res/${file}")
endforeach()

pellory_add_test(NAME tst_icon SOURCES tst_icon.cpp LIBRARIES window test_support
    DEFINITIONS RES_DIR="${PROJECT_SOURCE_DIR}/res" LABELS artwork)

pellory_add_test(NAME tst_winres SOURCES tst_winres.cpp LABELS artwork
    DEFINITIONS RES_DIR="${PROJECT_SOURCE_DIR}/res"
                RC_FILE="${PROJECT_BINARY_DIR}/res/Pellory_Small.rc"
                PROJECT_VERSION="${PROJECT_VERSION}")

# The committed icon files are exactly what the generator makes. (No ";" in the
# command: it would split it in two on its way through pellory_add_test.)
set(compare_icons "")
foreach(file Pellory_Small.ico icons/256.png icons/48.png icons/32.png icons/24.png icons/16.png)
    string(APPEND compare_icons " && cmp ${file} ${PROJECT_SOURCE_DIR}/res/${file}")
endforeach()
pellory_add_test(NAME Pellory_Small.ico_is_generated LABELS artwork
    COMMAND sh -c "rm -rf icon && $<TARGET_FILE:make_icon> icon && cd icon${compare_icons}")

# The Debian package built from the install rules, unpacked and checked as a desktop would see it.
pellory_add_test(NAME install_package LABELS artwork TIMEOUT 300
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh
        ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PELLORY_APP_ID} ${PROJECT_VERSION})
