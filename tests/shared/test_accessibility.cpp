// Moved here from tests/unit/tst_accessibility.cpp (in progress).
