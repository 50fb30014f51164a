// Moved here from tests/unit/tst_window.cpp (in progress).
