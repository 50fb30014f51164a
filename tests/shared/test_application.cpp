// Moved here from tests/unit/tst_application.cpp (in progress).
