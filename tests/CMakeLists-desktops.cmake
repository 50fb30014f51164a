# The program on the desktops people use: the real-window tests again under
# KDE's and GNOME's window managers, the display it takes under a Wayland
# compositor, and what it says when there is no display at all.

foreach(manager kwin mutter)
    add_test(NAME tst_realwindow_${manager}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display $<TARGET_FILE:tst_realwindow>)
    set_tests_properties(tst_realwindow_${manager} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;PELLORY_WM=${manager}"
        LABELS "window;desktops" TIMEOUT 300)
endforeach()

add_test(NAME desktops_wayland
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktops/wayland.sh $<TARGET_FILE:Pellory_Small>)
add_test(NAME desktops_no_display
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktops/no-display.sh $<TARGET_FILE:Pellory_Small>)
set_tests_properties(desktops_wayland desktops_no_display PROPERTIES
    LABELS desktops TIMEOUT 90)
