/*
 * Keeps a window's published members in the order they were added and finds them by linear search,
 * so the first of two equal names wins. Names are held as views, whose characters must outlive
 * this object.
 */
#include "published.h"

void PublishedMembers::addField(std::string_view name, std::function<bool(TComponent *)> store)
{
    fields_.push_back({name, std::move(store)});
}

void PublishedMembers::addHandler(std::string_view name, TNotifyEvent handler)
{
    handlers_.emplace_back(name, std::move(handler));
}

PublishedMembers::Stored PublishedMembers::storeField(std::string_view name, TComponent *component)
{
    for (Field &field : fields_) {
        if (field.name == name) {
            // A refused component does not mark the field filled, so emptyField() can still report
            // it.
            if (!field.store(component))
                return Stored::WrongClass;
            field.filled = true;
            return Stored::Yes;
        }
    }
    return Stored::NoSuchField;
}

const TNotifyEvent *PublishedMembers::findHandler(std::string_view name) const
{
    // The result points into handlers_; a later addHandler() may invalidate it.
    for (const auto &[known, handler] : handlers_) {
        if (known == name)
            return &handler;
    }
    return nullptr;
}

std::optional<std::string_view> PublishedMembers::emptyField() const
{
    for (const Field &field : fields_) {
        if (!field.filled)
            return field.name;
    }
    return std::nullopt;
}
