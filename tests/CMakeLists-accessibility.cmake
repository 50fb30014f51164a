# What a screen reader finds in the window: the program in a real window on a
# virtual display, looked at through AT-SPI by a client on a session bus of
# its own (tests/accessibility/run.sh). One full countdown runs in real time.
add_test(NAME accessibility_atspi
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/accessibility/run.sh $<TARGET_FILE:Pellory_Small>)
set_tests_properties(accessibility_atspi PROPERTIES LABELS accessibility TIMEOUT 180)
