#pragma once

#include <QString>
#include <exception>

// Errors the layer raises. Every handler call runs under the application's
// dispatch point, which shows an Exception's message in the error box.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message) : message_(message), utf8_(message.toUtf8()) { }

    QString Message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The system could not supply a timer.
class EOutOfResources : public Exception
{
public:
    using Exception::Exception;
};

// A form description or a picture could not be read.
class EReadError : public Exception
{
public:
    using Exception::Exception;
};

// A cast that fails loudly: the object must be of class T.
class EInvalidCast : public Exception
{
public:
    using Exception::Exception;
};

template<class T, class From>
T *checkedCast(From *object)
{
    auto *result = qobject_cast<T *>(object);
    if (!result)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return result;
}

inline QString IntToStr(int value)
{
    return QString::number(value);
}
