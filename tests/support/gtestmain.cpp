// The main() of the components' test programs: GoogleTest's, keeping the
// command line for the application objects the tests make.

#include "testprogram.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The program takes no arguments: its application objects see its name alone.
    TestCommandLine::argc = std::min(argc, 1);
    TestCommandLine::argv = argv;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
