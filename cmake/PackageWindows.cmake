# The Windows packages, made where the executable is built (scripts/package-windows builds
# the target windows_packages):
#
#   PELLORY_ZIP        Pellory_Small-VERSION-win64.zip: the executable, the README and the
#                      licence
#   PELLORY_INSTALLER  Pellory_Small-VERSION-win64-setup.exe: the installer, from
#                      packaging/windows/Pellory_Small.nsi.in
#
# win32 instead of win64 in a 32-bit build. The installer is made by NSIS's makensis, which
# Debian packages (nsis) and which runs on Windows too.

block(PROPAGATE PELLORY_ZIP PELLORY_INSTALLER)
# The installer is as wide as the program, and puts it where Windows keeps programs of that
# width: a 64-bit one in the 64-bit Program Files and the registry's 64-bit view; a 32-bit
# one in the 32-bit Program Files ("Program Files (x86)" on 64-bit Windows) and the 32-bit
# view, where Apps & features looks for the uninstall entries of 32-bit programs.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(suffix win64)
    # makensis makes a 32-bit installer unless told otherwise; a 64-bit program gets a
    # 64-bit one, which also runs where Windows (or Wine) has no 32-bit side.
    set(PELLORY_NSIS_TARGET amd64-unicode)
    set(PELLORY_NSIS_BITS 64)
else()
    set(suffix win32)
    set(PELLORY_NSIS_TARGET x86-unicode)
    set(PELLORY_NSIS_BITS 32)
endif()
set(package ${PROJECT_NAME}-${PROJECT_VERSION}-${suffix})
set(PELLORY_ZIP ${PROJECT_BINARY_DIR}/${package}.zip)
set(PELLORY_INSTALLER ${PROJECT_BINARY_DIR}/${package}-setup.exe)
set(readme ${PROJECT_SOURCE_DIR}/README.md)
set(license ${PELLORY_LICENSE})
set(icon ${PROJECT_SOURCE_DIR}/res/Pellory_Small.ico)

# The zip holds the files themselves, with no folder around them.
pellory_add_zip(${PELLORY_ZIP} FILES $<TARGET_FILE:Pellory_Small> ${readme} ${license})

# The script is filled in twice: with the project's names and version here, and with the
# executable's path once the build system knows it.
set(PELLORY_PROGRAM $<TARGET_FILE:Pellory_Small>)
set(nsi ${PROJECT_BINARY_DIR}/package-windows/Pellory_Small.nsi)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/Pellory_Small.nsi.in ${nsi}.in @ONLY)
file(GENERATE OUTPUT ${nsi} INPUT ${nsi}.in)

# makensis is the host's (Debian's nsis), looked for when the installer is made.
# Warnings are errors, so that a mistake in the script cannot pass unseen.
add_custom_command(OUTPUT ${PELLORY_INSTALLER}
    COMMAND makensis -V2 -WX -INPUTCHARSET UTF8 ${nsi}
    DEPENDS ${nsi} $<TARGET_FILE:Pellory_Small> ${readme} ${license} ${icon}
    COMMENT "Making ${package}-setup.exe with NSIS")

add_custom_target(windows_packages DEPENDS ${PELLORY_ZIP} ${PELLORY_INSTALLER})
endblock()
