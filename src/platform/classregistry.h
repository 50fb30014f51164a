#pragma once

#include "classes.h"

#include <string_view>

// The classes form descriptions may name. A class is made known by the header
// that declares it (REGISTER_CLASS), as a program that uses a class includes
// its header: the window's own header names the controls and pictures its
// description may hold.
class ClassRegistration
{
public:
    explicit ClassRegistration(const TClass &info);
};

// The class a description names; none if no header made it known.
const TClass *FindClass(std::string_view name);

// clang-format off
#define REGISTER_CLASS(Name) \
    inline const ClassRegistration Name##Registration{Name::staticClass()}
// clang-format on
