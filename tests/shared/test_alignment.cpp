// Moved here from tests/unit/tst_alignment.cpp (in progress).
