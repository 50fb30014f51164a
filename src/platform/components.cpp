/*
 * Keeps ownership as a tree: a component joins its owner's list when constructed and leaves it
 * when destroyed, after destroying what it owns itself.
 */
#include "components.h"

#include <algorithm>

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
    // Searches depth first, so a match inside an earlier component comes before a later sibling;
    // the component asked is not itself a candidate.
    for (TComponent *component : components_) {
        if (component->name() == name)
            return component;
        if (TComponent *inner = component->findComponent(name))
            return inner;
    }
    return nullptr;
}
