# The beep on a real sound server, a private PulseAudio whose output the tests
# record (tests/sound/with-sound-server.sh).
pkg_check_modules(PULSE_SIMPLE REQUIRED IMPORTED_TARGET libpulse-simple)
set(with_sound_server ${CMAKE_CURRENT_SOURCE_DIR}/sound/with-sound-server.sh)

# Heard at once, named after the program and its window, and neither the beep nor
# the window held up by a server that has stopped answering.
add_executable(tst_beep sound/tst_beep.cpp realwindow/xtools.cpp realwindow/xtools.h)
target_include_directories(tst_beep PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tst_beep PRIVATE window Qt6::Test PkgConfig::PULSE_SIMPLE)
add_test(NAME tst_beep
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display
            ${with_sound_server} $<TARGET_FILE:tst_beep>)
set_tests_properties(tst_beep PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" LABELS sound TIMEOUT 120)

# Beeps while the server has stopped answering from the start, and the program
# ends at once although the beep's thread is still waiting for the server.
add_test(NAME faults_beep_stopped_sound_server
    COMMAND ${with_sound_server} sh -c
            "kill -STOP \"$PELLORY_SOUND_SERVER_PID\" && timeout -s KILL 10 \"$0\" beepReturnsAtOnce"
            $<TARGET_FILE:tst_faults>)
set_tests_properties(faults_beep_stopped_sound_server PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "sound;faults" TIMEOUT 30)
