/*
 * Lets code look up classes and properties by name at run time, and keeps components in a tree of
 * owners. Class descriptions link to their parents, and the lookups climb those links. A component
 * enters its owner's list when constructed and leaves it when destroyed, taking the components it
 * owns with it.
 */
#include "classes.h"

#include <algorithm>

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
    // Compares addresses, not names, so each class needs a single description; a class counts as
    // its own ancestor.
    for (const TClass *info = this; info; info = info->parent_) {
        if (info == &ancestor)
            return true;
    }
    return false;
}

const TProperty *TClass::findProperty(std::string_view name) const
{
    // The class itself is searched before its ancestors, so a property declared again hides the
    // inherited one.
    for (const TClass *info = this; info; info = info->parent_) {
        for (const TProperty &property : info->properties_) {
            if (property.name == name)
                return &property;
        }
    }
    return nullptr;
}

const TClass &TComponent::staticClass()
{
    static const TClass info("TComponent", &TObject::staticClass());
    return info;
}

TComponent::TComponent(TComponent *owner) : owner_(owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    // Owned components go first, while the list they erase themselves from still exists.
    destroyComponents();
    if (owner_)
        std::erase(owner_->components_, this);
}

// Each one takes itself out of the list as it goes.
void TComponent::destroyComponents()
{
    while (!components_.empty())
        delete components_.back();
}

TComponent *TComponent::findComponent(std::string_view name) const
{
    // Depth first: everything inside one component is searched before its next sibling, and the
    // first match wins. The component searched from is not itself tested.
    for (TComponent *component : components_) {
        if (component->name() == name)
            return component;
        if (TComponent *inner = component->findComponent(name))
            return inner;
    }
    return nullptr;
}

namespace {

std::vector<const TClass *> &registeredClasses()
{
    // Built on first use, so registrations made during static initialisation find the list ready,
    // whatever order the source files are initialised in.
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
