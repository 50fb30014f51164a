/*
 * Builds a tree of components from the text of a form description. The constructor splits the
 * whole text into tokens, so a malformed token is reported before anything is made. Then read
 * descends recursively: readBody hands nested objects to readChild and everything else to
 * readProperty, which finds the property in the class tables, parses its value by kind and calls
 * the setter at once, so setters run in the order of the text. Errors found on the way throw
 * EReadError with a line number, and nothing here undoes what was already made or set.
 */
#include "formreader.h"

#include "backend.h"
#include "classregistry.h"
#include "controls.h"
#include "graphics.h"
#include "published.h"
#include "sysutils.h"

#include <charconv>

namespace {

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The whole character that starts at text[i], for a message: one byte, or the
// bytes of a UTF-8 sequence.
std::string_view characterAt(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length: 0xC3 gives 2 and 0xE2 gives 3. A sequence cut short by the
    // end of the text is clipped by substr.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return text.substr(i, length);
}

// A copy of text, to be kept or joined to other strings.
std::string asString(std::string_view text)
{
    return std::string(text);
}

} // namespace

FormReader::FormReader(std::string_view text)
{
    tokenize(text);
}

void FormReader::tokenize(std::string_view text)
{
    int line = 1;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const std::size_t start = i;
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (isLetter(c)) {
            while (i < text.size() && (isLetter(text[i]) || isDigit(text[i])))
                ++i;
            tokens_.push_back({Token::Identifier, asString(text.substr(start, i - start)), line});
        } else if (isDigit(c) || (c == '-' && i + 1 < text.size() && isDigit(text[i + 1]))) {
            // The first character is taken unchecked because it may be the minus sign: "-12"
            // becomes one token, while a "-" with no digit after it is an unexpected character.
            ++i;
            while (i < text.size() && isDigit(text[i]))
                ++i;
            tokens_.push_back({Token::Number, asString(text.substr(start, i - start)), line});
        } else if (c == '\'') {
            // A quote inside a string is written twice.
            std::string value;
            // The loop leaves i on the closing quote, so 'It''s' yields It's. A string cannot run
            // over a line break, which keeps a forgotten quote from swallowing the rest of the
            // text.
            for (++i;; ++i) {
                if (i >= text.size() || text[i] == '\n')
                    fail(line, "unterminated string");
                if (text[i] == '\'') {
                    if (i + 1 < text.size() && text[i + 1] == '\'')
                        ++i;
                    else
                        break;
                }
                value += text[i];
            }
            ++i;
            tokens_.push_back({Token::String, value, line});
        } else if (std::string_view(":=[],().").find(c) != std::string_view::npos) {
            ++i;
            tokens_.push_back({Token::Symbol, std::string(1, c), line});
        } else {
            fail(line, "unexpected character '" + asString(characterAt(text, i)) + "'");
        }
    }
    // Even an empty text gets this closing token, so there is one to look at wherever reading
    // stops.
    tokens_.push_back({Token::End, {}, line});
}

const FormReader::Token &FormReader::next()
{
    const Token &token = tokens_[position_];
    // End is not stepped past, so position_ stays a valid index however often this is called. The
    // reference returned points into tokens_, which does not grow during reading, so callers may
    // hold it across later calls.
    if (token.kind != Token::End)
        ++position_;
    return token;
}

const FormReader::Token &FormReader::expect(Token::Kind kind, const char *what)
{
    if (peek().kind != kind)
        fail(std::string(what) + " expected");
    return next();
}

void FormReader::expectSymbol(char symbol)
{
    if (!atSymbol(symbol))
        fail(std::string("'") + symbol + "' expected");
    next();
}

bool FormReader::atWord(std::string_view word) const
{
    return peek().kind == Token::Identifier && peek().text == word;
}

bool FormReader::atSymbol(char symbol) const
{
    return peek().kind == Token::Symbol && peek().text[0] == symbol;
}

void FormReader::fail(const std::string &message) const
{
    fail(peek().line, message);
}

void FormReader::fail(int line, const std::string &message) const
{
    throw EReadError("Error in the form description, line " + std::to_string(line) + ": "
                     + message);
}

void FormReader::read(TComponent &root, PublishedMembers &members)
{
    // Kept for the helpers further down, which need the root and its members whatever object they
    // are reading.
    root_ = &root;
    members_ = &members;
    if (!atWord("object"))
        fail("'object' expected");
    next();
    const std::string name = expect(Token::Identifier, "a name").text;
    expectSymbol(':');
    const Token &type = expect(Token::Identifier, "a class name");
    // The description must name exactly the root's own class; an ancestor's name is refused too.
    if (type.text != root.className())
        fail(type.line,
             name + " describes a " + type.text + ", not a " + asString(root.className()));
    root.setName(name);
    readBody(root);
    if (peek().kind != Token::End)
        fail("text after the final 'end'");
    // Can only be checked at the end, since the fields are filled one by one as readChild makes
    // the objects.
    if (const auto empty = members_->emptyField())
        fail("the field " + asString(*empty) + " of " + asString(root.className())
             + " has no object in the description");
}

void FormReader::readBody(TObject &object)
{
    while (!atWord("end")) {
        // Without this check a missing 'end' would be reported as a missing property name.
        if (peek().kind == Token::End)
            fail("'end' expected");
        // The cast holds because readBody is called only with the root and with components that
        // readChild has made.
        if (atWord("object"))
            readChild(dynamic_cast<TComponent &>(object));
        else
            readProperty(object);
    }
    next();
}

void FormReader::readChild(TComponent &parent)
{
    next();
    const Token &name = expect(Token::Identifier, "a name");
    expectSymbol(':');
    const Token &type = expect(Token::Identifier, "a class name");
    // The search starts at the root, so a name must be unique among its components at every depth,
    // not just among its siblings.
    if (root_->findComponent(name.text))
        fail(name.line, "a component named " + name.text + " already exists");
    // The object is made, named and stored in its field before its body is read, because objects
    // nested in the body need it as their parent.
    TComponent *component = create(type.text, parent, type.line);
    component->setName(name.text);
    storeField(name, component);
    readBody(*component);
}

// Controls live inside their parent control; other components belong to the root.
TComponent *FormReader::create(const std::string &className, TComponent &parent, int line)
{
    const TClass *info = FindClass(className);
    // Pictures share the registry but are not components, so they are turned away here, before the
    // casts below treat the new object as one.
    if (!info || info->inheritsFrom(TGraphic::staticClass()))
        fail(line, "unknown class " + className);
    if (!info->inheritsFrom(TControl::staticClass()))
        return static_cast<TComponent *>(info->create(root_));
    // ControlCreator casts what it is given to TWinControl without checking, so the parent has to
    // be proved one first.
    auto *container = dynamic_cast<TWinControl *>(&parent);
    if (!container)
        fail(line, "a " + className + " needs a control to live in");
    return static_cast<TComponent *>(info->create(container));
}

// The root reaches its components through fields of the same names.
void FormReader::storeField(const Token &name, TComponent *component)
{
    switch (members_->storeField(name.text, component)) {
    case PublishedMembers::Stored::Yes:
        return;
    case PublishedMembers::Stored::NoSuchField:
        fail(name.line, asString(root_->className()) + " has no field " + name.text);
    case PublishedMembers::Stored::WrongClass:
        fail(name.line,
             "the field " + name.text + " cannot hold a " + asString(component->className()));
    }
}

void FormReader::readProperty(TObject &object)
{
    // The line where the name starts is used for errors in the whole dotted path, even if the path
    // goes on over further lines.
    const int line = peek().line;
    TObject *target = &object;
    std::string name = expect(Token::Identifier, "a property name").text;
    // A dotted name sets a property of a part, such as Font.Height.
    while (atSymbol('.')) {
        next();
        // For Font.Height the first name looked up is Font, which must be a part; target then
        // becomes the font object and name becomes Height. Each further dot goes one part deeper.
        const TProperty *part = target->classType().findProperty(name);
        if (!part || part->kind != TProperty::Part)
            fail(line, asString(target->className()) + " has no part " + name);
        target = part->part(*target);
        name = expect(Token::Identifier, "a property name").text;
    }
    const TProperty *property = target->classType().findProperty(name);
    if (!property)
        fail(line, asString(target->className()) + " has no property " + name);
    expectSymbol('=');
    PropertyValue value;
    readValue(*property, value);
    // The setter runs only once the value has been read in full, so a bad value leaves the
    // property as it was.
    property->set(*target, value);
}

void FormReader::readValue(const TProperty &property, PropertyValue &value)
{
    // A case that breaks out of the switch has consumed nothing, so the failure at the end reports
    // the line of the unsuitable token itself.
    const bool number = peek().kind == Token::Number;
    switch (property.kind) {
    case TProperty::Integer:
        if (!number)
            break;
        value.number = readNumber(property);
        return;
    case TProperty::Boolean:
        if (!atWord("True") && !atWord("False"))
            break;
        value.number = next().text == "True";
        return;
    case TProperty::String:
        if (peek().kind != Token::String)
            break;
        value.text = next().text;
        return;
    case TProperty::Color:
        value.number = number ? readNumber(property) : readEnum(property);
        return;
    case TProperty::Enumeration:
        value.number = readEnum(property);
        return;
    case TProperty::Set:
        // A set of one member may be written without brackets, as a plain name.
        value.number = atSymbol('[') ? readSet(property) : readEnum(property);
        return;
    case TProperty::Event:
        readHandler(value);
        return;
    case TProperty::Graphic:
        readGraphic(value);
        return;
    // A part has no value of its own; only its properties can be set, through a dot.
    case TProperty::Part:
        break;
    }
    fail("unsuitable value for " + asString(property.name));
}

// A number no property of its kind can take is refused here, so that nothing
// downstream has to fear the extremes of an int.
int FormReader::readNumber(const TProperty &property)
{
    const Token &token = next();
    long long number = 0;
    // Parsing into a long long first lets the range be checked before narrowing: with a range of 0
    // to 32767, 40000 parses but is refused, and a number too long even for long long sets error.
    // The range's ends are ints, so the conversion below loses nothing.
    const auto [end, error]
            = std::from_chars(token.text.data(), token.text.data() + token.text.size(), number);
    if (error != std::errc() || !property.range.contains(number))
        fail(token.line,
             "number out of range for " + asString(property.name) + ", which takes "
                     + std::to_string(property.range.min) + " to "
                     + std::to_string(property.range.max));
    return int(number);
}

int FormReader::readEnum(const TProperty &property)
{
    const Token &key = expect(Token::Identifier, "a value name");
    const std::optional<int> value = property.names->valueOf(key.text);
    if (!value)
        fail(key.line, "unknown value " + key.text + " for " + asString(property.name));
    return *value;
}

// A set is its members' names in brackets.
int FormReader::readSet(const TProperty &property)
{
    next();
    // Empty brackets give 0.
    int value = 0;
    while (!atSymbol(']')) {
        const Token &key = expect(Token::Identifier, "a set member");
        const std::optional<int> flag = property.names->valueOf(key.text);
        if (!flag)
            fail(key.line, "unknown set member " + key.text);
        // Members are joined bit by bit: values 1 and 4 give 5, and naming one twice changes
        // nothing.
        value |= *flag;
        if (atSymbol(','))
            next();
        else if (!atSymbol(']'))
            fail("',' or ']' expected");
    }
    next();
    return value;
}

// Handlers are the root's published ones.
void FormReader::readHandler(PropertyValue &value)
{
    const Token &name = expect(Token::Identifier, "a handler name");
    // Handlers are looked up on the root even when the property belongs to a nested object.
    const TNotifyEvent *handler = members_->findHandler(name.text);
    if (!handler)
        fail(name.line, asString(root_->className()) + " has no handler " + name.text);
    value.handler = *handler;
}

// A picture is written as its class and the embedded file it is read from:
// TPngImage('picture.png').
void FormReader::readGraphic(PropertyValue &value)
{
    const Token &type = expect(Token::Identifier, "a picture class");
    const TClass *info = FindClass(type.text);
    if (!info || !info->inheritsFrom(TGraphic::staticClass()))
        fail(type.line, "unknown picture class " + type.text);
    expectSymbol('(');
    const Token &file = expect(Token::String, "a file name");
    expectSymbol(')');
    const std::optional<std::string> data = Backend::current().resource("res/" + file.text);
    if (!data)
        fail(file.line, "Resource " + file.text + " not found");
    // The picture is made without an owner and held by value from the start, so it is freed if
    // loading throws.
    value.graphic.reset(static_cast<TGraphic *>(info->create(nullptr)));
    try {
        value.graphic->loadFromData(*data);
    } catch (const Exception &error) {
        // The loader knows nothing of the description, so its message is raised again with the
        // line of the file name.
        fail(file.line, error.Message());
    }
}
