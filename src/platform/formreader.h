#pragma once

#include <string>
#include <string_view>
#include <vector>

class PublishedMembers;
class TComponent;
class TObject;
struct PropertyValue;
struct TProperty;

// Reads a form description (UTF-8) into an existing root component, such as a
// window, and the published members it offers:
//
//   object MainForm: TMainForm
//     Caption = 'Title'
//     object Sidebar: TPanel
//       Align = alLeft
//       Font.Height = -32
//     end
//   end
//
// Each nested object is created from its class name and stored in the
// root's published field of the same name; event properties name one of
// its published handlers. Every published field must be filled. Any fault
// raises EReadError naming the line.
class FormReader
{
public:
    explicit FormReader(std::string_view text);

    void read(TComponent &root, PublishedMembers &members);

private:
    struct Token
    {
        enum Kind { Identifier, Number, String, Symbol, End } kind;
        std::string text;
        int line;
    };

    void tokenize(std::string_view text);
    const Token &peek() const { return tokens_[position_]; }
    const Token &next();
    const Token &expect(Token::Kind kind, const char *what);
    void expectSymbol(char symbol);
    bool atWord(std::string_view word) const;
    bool atSymbol(char symbol) const;
    [[noreturn]] void fail(const std::string &message) const;
    [[noreturn]] void fail(int line, const std::string &message) const;

    void readBody(TObject &object);
    void readChild(TComponent &parent);
    TComponent *create(const std::string &className, TComponent &parent, int line);
    void storeField(const Token &name, TComponent *component);
    void readProperty(TObject &object);
    void readValue(const TProperty &property, PropertyValue &value);
    int readNumber(const TProperty &property);
    int readEnum(const TProperty &property);
    int readSet(const TProperty &property);
    void readHandler(PropertyValue &value);
    void readGraphic(PropertyValue &value);

    std::vector<Token> tokens_;
    std::size_t position_ = 0;
    TComponent *root_ = nullptr;
    PublishedMembers *members_ = nullptr;
};
