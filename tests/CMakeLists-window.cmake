# The program and its window on a virtual X display of its own, with a window
# manager, driven through the X server; on the desktops people use; heard on a
# sound server; and seen through AT-SPI, as a screen reader sees it.

# Where it goes, what it tells the window manager, and the mouse and keyboard;
# under openbox, and again under KDE's KWin and GNOME's Mutter.
pellory_add_test(NAME tst_realwindow SOURCES tst_realwindow.cpp
    LIBRARIES window test_support DEFINITIONS PELLORY_SMALL="$<TARGET_FILE:Pellory_Small>"
    DEPENDS Pellory_Small WITH_DISPLAY LABELS window TIMEOUT 300)
foreach(manager kwin mutter)
    pellory_add_test(NAME tst_realwindow_${manager} EXECUTABLE tst_realwindow WITH_DISPLAY
        ENVIRONMENT QT_QPA_PLATFORM=xcb PELLORY_WM=${manager}
        LABELS window desktops TIMEOUT 300)
endforeach()

# The running man on a real display.
pellory_add_test(NAME tst_realwindow_runningman SOURCES tst_realwindow_runningman.cpp
    LIBRARIES window test_support WITH_DISPLAY LABELS window TIMEOUT 300)

# The display it takes under a Wayland compositor, and what it says when there is
# no display at all.
pellory_add_test(NAME desktops_wayland LABELS window desktops TIMEOUT 90
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktops/wayland.sh $<TARGET_FILE:Pellory_Small>)
pellory_add_test(NAME desktops_no_display LABELS window desktops TIMEOUT 90
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktops/no-display.sh $<TARGET_FILE:Pellory_Small>)

# The beep on a real sound server, a private PulseAudio whose output the tests
# record (tests/sound/with-sound-server.sh): heard at once, named after the program
# and its window, and neither the beep nor the window held up by a server that has
# stopped answering.
pkg_check_modules(PULSE_SIMPLE REQUIRED IMPORTED_TARGET libpulse-simple)
set(with_sound_server ${CMAKE_CURRENT_SOURCE_DIR}/sound/with-sound-server.sh)
pellory_add_test(NAME tst_beep SOURCES sound/tst_beep.cpp
    LIBRARIES window test_support PkgConfig::PULSE_SIMPLE
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display ${with_sound_server} $<TARGET_FILE:tst_beep>
    ENVIRONMENT QT_QPA_PLATFORM=xcb LABELS window sound TIMEOUT 120)

# What a screen reader finds in the window: the program in a real window on a
# virtual display, looked at through AT-SPI by a client on a session bus of
# its own (tests/accessibility/run.sh). One full countdown runs in real time.
pellory_add_test(NAME accessibility_atspi LABELS window accessibility TIMEOUT 180
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/accessibility/run.sh $<TARGET_FILE:Pellory_Small>)

# Faults on a display or a sound server (the rest: CMakeLists-hardening.cmake).
# No sound server: the beep falls back to the display's bell and returns at once.
set(no_sound_server "PULSE_SERVER=unix:/nonexistent/pulse/native")
pellory_add_test(NAME faults_beep_display EXECUTABLE tst_faults ARGS beepReturnsAtOnce
    WITH_DISPLAY ENVIRONMENT ${no_sound_server} LABELS window faults TIMEOUT 60)
# Beeps while the server has stopped answering from the start, and the program
# ends at once although the beep's thread is still waiting for the server.
pellory_add_test(NAME faults_beep_stopped_sound_server
    COMMAND ${with_sound_server} sh -c
            "kill -STOP \"$PELLORY_SOUND_SERVER_PID\" && timeout -s KILL 10 \"$0\" beepReturnsAtOnce"
            $<TARGET_FILE:tst_faults>
    ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS window sound faults TIMEOUT 30)
# The display lost under the running program. (SIGTERM and SIGINT during a
# countdown: tst_realwindow.)
pellory_add_test(NAME faults_display_lost LABELS window faults TIMEOUT 120
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/faults/display-lost.sh $<TARGET_FILE:Pellory_Small>
    ENVIRONMENT QT_QPA_PLATFORM=xcb ${no_sound_server}
                LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp)
