# That the program keeps working and never crashes: the fuzz corpora replayed,
# random events on the window, faults around it, a long run's memory, and a
# countdown on a machine with no core to spare.

# Every input the fuzzers keep, and every one that ever broke something, fed to
# the harnesses once (the fuzzers themselves: scripts/fuzz).
foreach(harness gif png form)
    add_executable(fuzz_${harness}_replay fuzz/fuzz_${harness}.cpp fuzz/fuzzing.h fuzz/replay.cpp)
    target_link_libraries(fuzz_${harness}_replay PRIVATE window ZLIB::ZLIB)
    add_test(NAME fuzz_${harness}_corpus
        COMMAND fuzz_${harness}_replay ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${harness})
    set_tests_properties(fuzz_${harness}_corpus PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS fuzz)
endforeach()

# 100,000 random clicks, keys and clock jumps on the window.
pellory_test(tst_soak)
set_tests_properties(tst_soak PROPERTIES TIMEOUT 240 LABELS soak)

# Faults around the program. No sound server: the beep returns at once, on
# the offscreen platform and on a display whose bell is all there is.
add_executable(tst_faults tst_faults.cpp)
target_link_libraries(tst_faults PRIVATE window Qt6::Test)
set(no_sound_server "PULSE_SERVER=unix:/nonexistent/pulse/native")
add_test(NAME faults_beep_offscreen COMMAND tst_faults beepReturnsAtOnce)
add_test(NAME faults_beep_display
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display $<TARGET_FILE:tst_faults> beepReturnsAtOnce)
set_tests_properties(faults_beep_offscreen PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${no_sound_server}" LABELS faults)
set_tests_properties(faults_beep_display PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;${no_sound_server}" LABELS faults TIMEOUT 60)

# SIGTERM and SIGINT during a countdown, and the display lost, on the real program.
add_test(NAME faults_signals
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display
            ${CMAKE_CURRENT_SOURCE_DIR}/faults/signals.sh $<TARGET_FILE:Pellory_Small>)
add_test(NAME faults_display_lost
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/faults/display-lost.sh $<TARGET_FILE:Pellory_Small>)
set_tests_properties(faults_signals faults_display_lost PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;${no_sound_server};LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/faults/lsan.supp"
    LABELS faults TIMEOUT 120)

# A minute's countdown on the real clock while two busy loops take both cores.
# Alone, so that its load slows no other test and no other test adds to it.
add_test(NAME countdown_under_load COMMAND tst_faults realTimeCountdownUnderLoad)
set_tests_properties(countdown_under_load PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "realtime;load" TIMEOUT 150 RUN_SERIAL TRUE)

# Hours of countdowns on the manual clock: the heap must not grow (scripts/longrun
# runs it for longer, and under valgrind). The block counter is preloaded, which
# AddressSanitizer does not allow.
add_executable(longrun longrun/longrun.cpp)
target_include_directories(longrun PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(longrun PRIVATE window)
if(NOT PELLORY_SANITIZE)
    add_library(alloccount SHARED longrun/alloccount.cpp)
    add_test(NAME longrun_heap COMMAND longrun 30 10)
    set_tests_properties(longrun_heap PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LD_PRELOAD=$<TARGET_FILE:alloccount>"
        LABELS longrun TIMEOUT 240)
endif()
