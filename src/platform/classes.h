#pragma once

// What the layer knows of its classes at run time: their names, what they
// derive from, how to make one, and the properties a form description may
// set. Each class publishes a table of names and setters in its source file:
//
//   const TClass &TTimer::staticClass()
//   {
//       static const TClass info("TTimer", &TComponent::staticClass(), Creator<TTimer>(),
//                                {BooleanProperty("Enabled", &TTimer::setEnabled), ...});
//       return info;
//   }
//
// A class that descriptions may name is registered too (classregistry.h).

#include "events.h"

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class TClass;
class TComponent;
class TGraphic;

// clang-format off
// Declares that a class of the layer publishes a class table (defined in its source file).
#define PUBLISHED_CLASS(Name) \
public: \
    static const TClass &staticClass(); \
    const TClass &classType() const override { return staticClass(); } \
\
private:
// clang-format on

// The root of the layer's classes.
class TObject
{
public:
    virtual ~TObject() = default;

    static const TClass &staticClass();
    virtual const TClass &classType() const { return staticClass(); }
    std::string_view className() const;
};

// An enumeration's published names, such as "alLeft", with their values.
class EnumNames
{
public:
    EnumNames(std::initializer_list<std::pair<std::string_view, int>> names) : names_(names) { }

    std::optional<int> valueOf(std::string_view name) const;

private:
    std::vector<std::pair<std::string_view, int>> names_;
};

// The numbers an integer property can take.
struct IntRange
{
    int min;
    int max;

    bool contains(long long value) const { return value >= min && value <= max; }
};

// Windows keeps a window's coordinates in 16 bits, and so do the descriptions.
constexpr IntRange Coordinates{-32768, 32767};
constexpr IntRange Extents{0, 32767};

// A value read for a property, in the member its kind uses.
struct PropertyValue
{
    int number = 0; // an integer, an enumeration's or a set's value, a colour; 1 for True
    std::string text;
    TNotifyEvent handler;
    std::unique_ptr<TGraphic> graphic;
};

// A published property: its name, what it takes, and how to set it.
struct TProperty
{
    enum Kind { Integer, Boolean, String, Enumeration, Set, Color, Event, Graphic, Part };

    Kind kind;
    std::string_view name;
    IntRange range{INT_MIN, INT_MAX}; // Integer, and a colour written as a number
    const EnumNames *names = nullptr; // Enumeration, Set, Color
    std::function<void(TObject &, PropertyValue &)> set = {};
    // Part: the object whose properties follow the dot.
    std::function<TObject *(TObject &)> part = {};
};

// A class as descriptions name it.
class TClass
{
public:
    using Creator = std::function<TObject *(TComponent *owner)>;

    TClass(std::string_view name, const TClass *parent, Creator create = {},
           std::vector<TProperty> properties = {});

    std::string_view name() const { return name_; }
    bool inheritsFrom(const TClass &ancestor) const;
    // Its own or an ancestor's.
    const TProperty *findProperty(std::string_view name) const;
    bool canCreate() const { return bool(create_); }
    // A control is made inside owner, which must be a TWinControl; a component is owned by it.
    TObject *create(TComponent *owner) const { return create_(owner); }

private:
    std::string_view name_;
    const TClass *parent_;
    Creator create_;
    std::vector<TProperty> properties_;
};

// Makes an object of class T: a component belongs to its owner, and a picture
// stands alone. (Controls live in a control: ControlCreator, controls.h.)
template<class T>
TClass::Creator Creator()
{
    return [](TComponent *owner) -> TObject * {
        if constexpr (std::is_constructible_v<T, TComponent *>)
            return new T(owner);
        else
            return new T;
    };
}

template<class C>
TProperty IntegerProperty(std::string_view name, void (C::*set)(int), IntRange range)
{
    return {.kind = TProperty::Integer,
            .name = name,
            .range = range,
            .set = [set](TObject &object, PropertyValue &value) {
                (static_cast<C &>(object).*set)(value.number);
            }};
}

template<class C>
TProperty BooleanProperty(std::string_view name, void (C::*set)(bool))
{
    return {.kind = TProperty::Boolean,
            .name = name,
            .set = [set](TObject &object, PropertyValue &value) {
                (static_cast<C &>(object).*set)(value.number != 0);
            }};
}

template<class C>
TProperty StringProperty(std::string_view name, void (C::*set)(const std::string &))
{
    return {.kind = TProperty::String,
            .name = name,
            .set = [set](TObject &object, PropertyValue &value) {
                (static_cast<C &>(object).*set)(value.text);
            }};
}

// An enumeration (kind Enumeration), a set of flags (Set), or a colour, which
// takes a name or a number (Color).
template<class C, class E>
TProperty EnumProperty(std::string_view name, void (C::*set)(E), const EnumNames &names,
                       TProperty::Kind kind = TProperty::Enumeration, IntRange numbers = {})
{
    return {.kind = kind,
            .name = name,
            .range = numbers,
            .names = &names,
            .set = [set](TObject &object, PropertyValue &value) {
                (static_cast<C &>(object).*set)(E(value.number));
            }};
}

template<class C>
TProperty EventProperty(std::string_view name, void (C::*set)(const TNotifyEvent &))
{
    return {.kind = TProperty::Event,
            .name = name,
            .set = [set](TObject &object, PropertyValue &value) {
                (static_cast<C &>(object).*set)(value.handler);
            }};
}

template<class C>
TProperty GraphicProperty(std::string_view name, void (C::*set)(std::unique_ptr<TGraphic>))
{
    return {.kind = TProperty::Graphic,
            .name = name,
            .set = [set](TObject &object, PropertyValue &value) {
                (static_cast<C &>(object).*set)(std::move(value.graphic));
            }};
}

template<class C, class P>
TProperty PartProperty(std::string_view name, P *(C::*get)())
{
    return {.kind = TProperty::Part, .name = name, .part = [get](TObject &object) -> TObject * {
                return (static_cast<C &>(object).*get)();
            }};
}
