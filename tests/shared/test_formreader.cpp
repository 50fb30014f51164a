// Moved here from tests/unit/tst_formreader.cpp (in progress).
