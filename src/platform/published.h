#pragma once

// What a window class offers its form description: the fields the components
// it describes are stored in, and the handlers its events are bound to. Each
// is published where it is declared, so that its name is written once:
//
//   class TMainForm : public TForm
//   {
//       PUBLISHED_FORM(TMainForm)
//
//   public:
//       PUBLISHED_FIELD(TButton, OkButton);   // TButton *OkButton = nullptr;
//       PUBLISHED_HANDLER(OkButtonClick);     // void OkButtonClick(TObject *Sender);
//   };

#include "classes.h"
#include "events.h"

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// clang-format off
// Names a window class, derived from TForm, as its description does.
#define PUBLISHED_FORM(Name) \
public: \
    static const TClass &staticClass() \
    { \
        static const TClass info(#Name, &TForm::staticClass()); \
        return info; \
    } \
    const TClass &classType() const override { return staticClass(); } \
\
private:

// Declares the field Name, which the component of that name is stored in.
#define PUBLISHED_FIELD(Type, Name) \
    Type *Name = nullptr; \
    PublishedMember Name##Published_{this, #Name, &Name}

// Declares the handler void Name(TObject *Sender), which events may be bound to.
#define PUBLISHED_HANDLER(Name) \
    void Name(TObject *Sender); \
    PublishedMember Name##Published_{this, #Name, &std::remove_pointer_t<decltype(this)>::Name}
// clang-format on

// A window's published fields and handlers, by name.
class PublishedMembers
{
public:
    enum class Stored { Yes, NoSuchField, WrongClass };

    void addField(std::string_view name, std::function<bool(TComponent *)> store);
    void addHandler(std::string_view name, TNotifyEvent handler);

    // Stores component in the field of that name, if it is of the field's class.
    Stored storeField(std::string_view name, TComponent *component);
    const TNotifyEvent *findHandler(std::string_view name) const;
    // The first field that nothing was stored in, if any.
    std::optional<std::string_view> emptyField() const;

private:
    struct Field
    {
        std::string_view name;
        std::function<bool(TComponent *)> store;
        bool filled = false;
    };

    std::vector<Field> fields_;
    std::vector<std::pair<std::string_view, TNotifyEvent>> handlers_;
};

// Publishes one field or handler of form as it is constructed. It holds nothing itself.
class PublishedMember
{
public:
    template<class Form, class Component>
    PublishedMember(Form *form, std::string_view name, Component **field)
    {
        form->publishedMembers().addField(name, [field](TComponent *component) {
            auto *typed = dynamic_cast<Component *>(component);
            if (typed)
                *field = typed;
            return typed != nullptr;
        });
    }

    template<class Form>
    PublishedMember(Form *form, std::string_view name, void (Form::*handler)(TObject *))
    {
        form->publishedMembers().addHandler(name, TNotifyEvent(form, handler));
    }
};
