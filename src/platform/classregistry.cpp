/*
 * Collects class tables in one list and looks them up by exact name; the earliest registration of
 * a name wins.
 */
#include "classregistry.h"

#include <vector>

namespace {

std::vector<const TClass *> &registeredClasses()
{
    // A local static is built on first use, so registrations that run during static initialisation
    // find it ready.
    static std::vector<const TClass *> classes;
    return classes;
}

} // namespace

ClassRegistration::ClassRegistration(const TClass &info)
{
    registeredClasses().push_back(&info);
}

const TClass *FindClass(std::string_view name)
{
    for (const TClass *info : registeredClasses()) {
        if (info->name() == name)
            return info;
    }
    return nullptr;
}
