#pragma once

#include "classes.h"

#include <string>
#include <string_view>
#include <vector>

// An object with a name that can own others: each component owns those made
// with it as their owner, and destroys them, the newest first, when it goes.
class TComponent : public TObject
{
    PUBLISHED_CLASS(TComponent)

public:
    explicit TComponent(TComponent *owner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    TComponent *owner() const { return owner_; }
    const std::string &name() const { return name_; }
    void setName(const std::string &name) { name_ = name; }
    const std::vector<TComponent *> &components() const { return components_; }
    // This component's, or one of theirs, by name.
    TComponent *findComponent(std::string_view name) const;

protected:
    void destroyComponents();

private:
    TComponent *owner_;
    std::string name_;
    std::vector<TComponent *> components_;
};
