# That the program keeps working and never crashes: random events on the window,
# faults around it, a countdown on a machine with no core to spare, and a long
# run's memory. The fuzz corpora: fuzz/CMakeLists.txt; faults that need a display
# or a sound server: CMakeLists-window.cmake.

# 100,000 random clicks, keys and clock jumps on the window.
pellory_add_test(NAME tst_soak SOURCES tst_soak.cpp LIBRARIES window test_support
    LABELS hardening soak TIMEOUT 240)

# No sound server: the beep returns at once on the offscreen platform.
pellory_add_test(NAME faults_beep_offscreen SOURCES tst_faults.cpp EXECUTABLE tst_faults
    LIBRARIES window test_support ARGS beepReturnsAtOnce
    ENVIRONMENT PULSE_SERVER=unix:/nonexistent/pulse/native LABELS hardening faults)

# A minute's countdown on the real clock while two busy loops take both cores.
# Alone, so that its load slows no other test and no other test adds to it.
pellory_add_test(NAME countdown_under_load EXECUTABLE tst_faults ARGS realTimeCountdownUnderLoad
    LABELS hardening realtime load TIMEOUT 150 RUN_SERIAL)

# Hours of countdowns on the manual clock: the heap must not grow (scripts/longrun
# runs it for longer, and under valgrind). The block counter is preloaded, which
# AddressSanitizer does not allow.
add_executable(longrun longrun/longrun.cpp)
target_link_libraries(longrun PRIVATE window test_support)
if(NOT PELLORY_SANITIZE AND NOT PELLORY_FUZZ)
    add_library(alloccount SHARED longrun/alloccount.cpp)
    pellory_add_test(NAME longrun_heap EXECUTABLE longrun ARGS 30 10
        ENVIRONMENT LD_PRELOAD=$<TARGET_FILE:alloccount> LABELS hardening longrun TIMEOUT 240)
endif()
