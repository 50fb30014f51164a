# The icon, the Windows resources, what screen readers are told, and the installed package.

if(NOT PELLORY_APP_ID)
    message(FATAL_ERROR "cmake/Install.cmake must be included before the tests")
endif()

pellory_test(tst_icon)
target_compile_definitions(tst_icon PRIVATE RES_DIR="${PROJECT_SOURCE_DIR}/res")

pellory_test(tst_accessibility)

add_executable(tst_winres tst_winres.cpp)
target_link_libraries(tst_winres PRIVATE Qt6::Test)
target_compile_definitions(tst_winres PRIVATE
    RES_DIR="${PROJECT_SOURCE_DIR}/res"
    RC_FILE="${PROJECT_BINARY_DIR}/res/Pellory_Small.rc"
    PROJECT_VERSION="${PROJECT_VERSION}")
add_test(NAME tst_winres COMMAND tst_winres)

# The committed icon files are exactly what the generator makes.
add_test(NAME Pellory_Small.ico_is_generated
    COMMAND sh -c "rm -rf icon && $<TARGET_FILE:make_icon> icon && cd icon \
        && for file in Pellory_Small.ico icons/256.png icons/48.png icons/32.png icons/24.png \
                       icons/16.png; do cmp $file ${PROJECT_SOURCE_DIR}/res/$file || exit 1; done")

# The Debian package built from the install rules, unpacked and checked as a desktop would see it.
add_test(NAME install_package
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh
        ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PELLORY_APP_ID} ${PROJECT_VERSION})
set_tests_properties(install_package PROPERTIES TIMEOUT 300)
