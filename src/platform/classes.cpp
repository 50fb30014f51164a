/*
 * Answers questions about a class at run time by following parent pointers from its table up to
 * TObject, whose parent is null.
 */
#include "classes.h"

const TClass &TObject::staticClass()
{
    static const TClass info("TObject", nullptr);
    return info;
}

std::string_view TObject::className() const
{
    return classType().name();
}

std::optional<int> EnumNames::valueOf(std::string_view name) const
{
    for (const auto &[known, value] : names_) {
        if (known == name)
            return value;
    }
    return std::nullopt;
}

TClass::TClass(std::string_view name, const TClass *parent, Creator create,
               std::vector<TProperty> properties)
    : name_(name), parent_(parent), create_(std::move(create)), properties_(std::move(properties))
{ }

bool TClass::inheritsFrom(const TClass &ancestor) const
{
    // The walk starts at the class itself, so a class counts as inheriting from itself.
    for (const TClass *info = this; info; info = info->parent_) {
        if (info == &ancestor)
            return true;
    }
    return false;
}

const TProperty *TClass::findProperty(std::string_view name) const
{
    for (const TClass *info = this; info; info = info->parent_) {
        // A class's own properties are searched before its ancestors', so one published again
        // lower down hides the inherited one.
        for (const TProperty &property : info->properties_) {
            if (property.name == name)
                return &property;
        }
    }
    return nullptr;
}
