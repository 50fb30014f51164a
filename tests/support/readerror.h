#pragma once

// What the suites that read files and descriptions look for in a refusal.

#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <string>

// The message of the EReadError that reading raises; a failure where it raises none.
template<class Read>
std::string readError(Read read)
{
    try {
        read();
    } catch (const EReadError &error) {
        return error.Message();
    }
    ADD_FAILURE() << "read without an error";
    return {};
}
