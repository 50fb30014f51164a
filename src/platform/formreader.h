#pragma once

#include <QList>
#include <QString>

class QMetaProperty;
class QObject;
class QVariant;

// Reads a form description into an existing root object:
//
//   object MainForm: TMainForm
//     Caption = 'Title'
//     object Sidebar: TPanel
//       Align = alLeft
//       Font.Height = -32
//     end
//   end
//
// Each nested object is created from its class name and stored in the root's
// field of the same name; event properties name a method of the root.
// Any fault raises EReadError naming the line.
class FormReader
{
public:
    explicit FormReader(const QString &text);

    void read(QObject *root);

private:
    struct Token
    {
        enum Kind { Identifier, Number, String, Symbol, End } kind;
        QString text;
        int line;
    };

    void tokenize(const QString &text);
    const Token &peek() const { return tokens_[position_]; }
    const Token &next();
    const Token &expect(Token::Kind kind, const QString &what);
    void expectSymbol(QChar symbol);
    bool atWord(const char *word) const;
    [[noreturn]] void fail(const QString &message) const;
    [[noreturn]] void fail(int line, const QString &message) const;

    void readBody(QObject *object);
    void readChild(QObject *parent);
    QObject *create(const QString &className, QObject *parent, int line);
    void bindField(const QString &name, QObject *component, int line);
    void readProperty(QObject *object);
    QVariant readValue(const QMetaProperty &property);
    QVariant readEnum(const QMetaProperty &property);
    QVariant readHandler();
    QVariant readGraphic(const QMetaProperty &property);

    QList<Token> tokens_;
    qsizetype position_ = 0;
    QObject *root_ = nullptr;
};
