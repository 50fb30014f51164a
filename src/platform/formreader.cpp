#include "formreader.h"

#include "controls.h"
#include "gifimage.h"
#include "pngimage.h"
#include "sysutils.h"
#include "timer.h"

#include <QFile>
#include <QMetaEnum>
#include <QMetaProperty>

namespace {

// The classes a form description may name.
const QMetaObject *findClass(const QString &name)
{
    static const QMetaObject *const classes[] = {
            &TButton::staticMetaObject,   &TCheckBox::staticMetaObject, &TImage::staticMetaObject,
            &TLabel::staticMetaObject,    &TPanel::staticMetaObject,    &TTimer::staticMetaObject,
            &TGIFImage::staticMetaObject, &TPngImage::staticMetaObject,
    };
    for (const QMetaObject *meta : classes) {
        if (name == QLatin1String(meta->className()))
            return meta;
    }
    return nullptr;
}

QString className(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

FormReader::FormReader(const QString &text)
{
    tokenize(text);
}

void FormReader::tokenize(const QString &text)
{
    int line = 1;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const qsizetype start = i;
        if (c == u'\n') {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c.isLetter() || c == u'_') {
            while (i < text.size() && isIdentifierChar(text[i]))
                ++i;
            tokens_.append({Token::Identifier, text.mid(start, i - start), line});
        } else if (c.isDigit() || (c == u'-' && i + 1 < text.size() && text[i + 1].isDigit())) {
            ++i;
            while (i < text.size() && text[i].isDigit())
                ++i;
            tokens_.append({Token::Number, text.mid(start, i - start), line});
        } else if (c == u'\'') {
            // A quote inside a string is written twice.
            QString value;
            for (++i;; ++i) {
                if (i >= text.size() || text[i] == u'\n')
                    fail(line, QStringLiteral("unterminated string"));
                if (text[i] == u'\'') {
                    if (i + 1 < text.size() && text[i + 1] == u'\'')
                        ++i;
                    else
                        break;
                }
                value += text[i];
            }
            ++i;
            tokens_.append({Token::String, value, line});
        } else if (QStringLiteral(":=[],().").contains(c)) {
            ++i;
            tokens_.append({Token::Symbol, QString(c), line});
        } else {
            fail(line, QStringLiteral("unexpected character '%1'").arg(c));
        }
    }
    tokens_.append({Token::End, QString(), line});
}

const FormReader::Token &FormReader::next()
{
    const Token &token = tokens_[position_];
    if (token.kind != Token::End)
        ++position_;
    return token;
}

const FormReader::Token &FormReader::expect(Token::Kind kind, const QString &what)
{
    if (peek().kind != kind)
        fail(QStringLiteral("%1 expected").arg(what));
    return next();
}

void FormReader::expectSymbol(QChar symbol)
{
    if (peek().kind != Token::Symbol || peek().text != symbol)
        fail(QStringLiteral("'%1' expected").arg(symbol));
    next();
}

bool FormReader::atWord(const char *word) const
{
    return peek().kind == Token::Identifier && peek().text == QLatin1String(word);
}

void FormReader::fail(const QString &message) const
{
    fail(peek().line, message);
}

void FormReader::fail(int line, const QString &message) const
{
    throw EReadError(
            QStringLiteral("Error in the form description, line %1: %2").arg(line).arg(message));
}

void FormReader::read(QObject *root)
{
    root_ = root;
    if (!atWord("object"))
        fail(QStringLiteral("'object' expected"));
    next();
    const QString name = expect(Token::Identifier, QStringLiteral("a name")).text;
    expectSymbol(u':');
    const Token &type = expect(Token::Identifier, QStringLiteral("a class name"));
    if (type.text != className(root))
        fail(type.line,
             QStringLiteral("%1 describes a %2, not a %3").arg(name, type.text, className(root)));
    root->setObjectName(name);
    readBody(root);
    if (peek().kind != Token::End)
        fail(QStringLiteral("text after the final 'end'"));
}

void FormReader::readBody(QObject *object)
{
    while (!atWord("end")) {
        if (peek().kind == Token::End)
            fail(QStringLiteral("'end' expected"));
        if (atWord("object"))
            readChild(object);
        else
            readProperty(object);
    }
    next();
}

void FormReader::readChild(QObject *parent)
{
    next();
    const Token &name = expect(Token::Identifier, QStringLiteral("a name"));
    expectSymbol(u':');
    const Token &type = expect(Token::Identifier, QStringLiteral("a class name"));
    if (root_->findChild<QObject *>(name.text))
        fail(name.line, QStringLiteral("a component named %1 already exists").arg(name.text));
    QObject *component = create(type.text, parent, type.line);
    component->setObjectName(name.text);
    bindField(name.text, component, name.line);
    readBody(component);
}

// Controls live inside their parent control; other components belong to the root.
QObject *FormReader::create(const QString &className, QObject *parent, int line)
{
    const QMetaObject *meta = findClass(className);
    if (!meta || meta->inherits(&TGraphic::staticMetaObject))
        fail(line, QStringLiteral("unknown class %1").arg(className));
    if (!meta->inherits(&QWidget::staticMetaObject))
        return meta->newInstance(Q_ARG(QObject *, root_));
    auto *container = qobject_cast<QWidget *>(parent);
    if (!container)
        fail(line, QStringLiteral("a %1 needs a control to live in").arg(className));
    return meta->newInstance(Q_ARG(QWidget *, container));
}

// The root reaches its components through fields of the same names.
void FormReader::bindField(const QString &name, QObject *component, int line)
{
    const QMetaObject *rootMeta = root_->metaObject();
    const int index = rootMeta->indexOfProperty(name.toLatin1().constData());
    if (index < 0)
        return;
    const QMetaProperty field = rootMeta->property(index);
    const QMetaObject *fieldClass = field.metaType().metaObject();
    if (!(field.metaType().flags() & QMetaType::PointerToQObject)
        || !component->metaObject()->inherits(fieldClass))
        fail(line, QStringLiteral("the field %1 cannot hold a %2").arg(name, className(component)));
    field.write(root_, QVariant(field.metaType(), &component));
}

void FormReader::readProperty(QObject *object)
{
    const int line = peek().line;
    QObject *target = object;
    QString name = expect(Token::Identifier, QStringLiteral("a property name")).text;
    // A dotted name sets a property of a part, such as Font.Height.
    while (peek().kind == Token::Symbol && peek().text == u'.') {
        next();
        QObject *part = target->property(name.toLatin1().constData()).value<QObject *>();
        if (!part)
            fail(line, QStringLiteral("%1 has no part %2").arg(className(target), name));
        target = part;
        name = expect(Token::Identifier, QStringLiteral("a property name")).text;
    }
    const int index = target->metaObject()->indexOfProperty(name.toLatin1().constData());
    if (index < 0)
        fail(line, QStringLiteral("%1 has no property %2").arg(className(target), name));
    const QMetaProperty property = target->metaObject()->property(index);
    expectSymbol(u'=');
    const QVariant value = readValue(property);
    if (!property.isWritable() || !property.write(target, value))
        fail(line, QStringLiteral("cannot set %1").arg(name));
}

QVariant FormReader::readValue(const QMetaProperty &property)
{
    if (property.isEnumType())
        return readEnum(property);
    const QMetaType type = property.metaType();
    if (type == QMetaType::fromType<bool>() && (atWord("True") || atWord("False")))
        return next().text == QLatin1String("True");
    if (type == QMetaType::fromType<int>() && peek().kind == Token::Number) {
        const Token &token = next();
        bool ok = false;
        const int number = token.text.toInt(&ok);
        if (!ok)
            fail(token.line, QStringLiteral("number out of range"));
        return number;
    }
    if (type == QMetaType::fromType<QString>() && peek().kind == Token::String)
        return next().text;
    if (type == QMetaType::fromType<TNotifyEvent>())
        return readHandler();
    if (type == QMetaType::fromType<TGraphic *>())
        return readGraphic(property);
    fail(QStringLiteral("unsuitable value for %1").arg(QLatin1String(property.name())));
}

// An enumeration takes one of its names, a set takes names in brackets, and a
// colour also takes a number.
QVariant FormReader::readEnum(const QMetaProperty &property)
{
    const QMetaEnum enumeration = property.enumerator();
    if (enumeration.isFlag() && peek().kind == Token::Symbol && peek().text == u'[') {
        next();
        int value = 0;
        while (!(peek().kind == Token::Symbol && peek().text == u']')) {
            const Token &key = expect(Token::Identifier, QStringLiteral("a set member"));
            const int flag = enumeration.keyToValue(key.text.toLatin1().constData());
            if (flag < 0)
                fail(key.line, QStringLiteral("unknown set member %1").arg(key.text));
            value |= flag;
            if (peek().kind == Token::Symbol && peek().text == u',')
                next();
            else if (!(peek().kind == Token::Symbol && peek().text == u']'))
                fail(QStringLiteral("',' or ']' expected"));
        }
        next();
        return value;
    }
    if (peek().kind == Token::Number && QLatin1String(enumeration.name()) == "TColor")
        return next().text.toInt();
    const Token &key = expect(Token::Identifier, QStringLiteral("a value name"));
    bool ok = false;
    const int value = enumeration.keyToValue(key.text.toLatin1().constData(), &ok);
    if (!ok)
        fail(key.line, QStringLiteral("unknown value %1 for %2").arg(key.text, property.name()));
    return value;
}

// Handlers are methods of the root that take the sender.
QVariant FormReader::readHandler()
{
    const Token &name = expect(Token::Identifier, QStringLiteral("a handler name"));
    const QMetaObject *meta = root_->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() == name.text.toLatin1() && method.parameterCount() == 1
            && method.parameterMetaType(0) == QMetaType::fromType<TObject *>())
            return QVariant::fromValue(TNotifyEvent(root_, method));
    }
    fail(name.line, QStringLiteral("%1 has no handler %2").arg(className(root_), name.text));
}

// A picture is written as its class and the embedded file it is read from:
// TPngImage('picture.png').
QVariant FormReader::readGraphic(const QMetaProperty &)
{
    const Token &type = expect(Token::Identifier, QStringLiteral("a picture class"));
    const QMetaObject *meta = findClass(type.text);
    if (!meta || !meta->inherits(&TGraphic::staticMetaObject))
        fail(type.line, QStringLiteral("unknown picture class %1").arg(type.text));
    expectSymbol(u'(');
    const Token &file = expect(Token::String, QStringLiteral("a file name"));
    expectSymbol(u')');
    QFile data(QStringLiteral(":/res/") + file.text);
    if (!data.open(QIODevice::ReadOnly))
        fail(file.line, QStringLiteral("Resource %1 not found").arg(file.text));
    std::unique_ptr<TGraphic> graphic(qobject_cast<TGraphic *>(meta->newInstance()));
    try {
        graphic->loadFromData(data.readAll());
    } catch (const Exception &error) {
        fail(file.line, error.Message());
    }
    return QVariant::fromValue(graphic.release());
}
