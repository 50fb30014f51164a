// Moved here from tests/unit/tst_pngimage.cpp (in progress).
