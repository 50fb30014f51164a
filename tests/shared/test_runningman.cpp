// Moved here from tests/unit/tst_runningman.cpp (in progress).
