// Moved here from tests/unit/tst_gifimage.cpp (in progress).
