#pragma once

#include <exception>
#include <string>

// Errors the layer raises. Every handler call runs under the application's
// dispatch point, which shows an Exception's message in the error box.
// Messages are UTF-8.
class Exception : public std::exception
{
public:
    explicit Exception(std::string message) : message_(std::move(message)) { }

    const std::string &Message() const { return message_; }
    const char *what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The system could not supply a timer, or memory.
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
    auto *result = dynamic_cast<T *>(object);
    if (!result)
        throw EInvalidCast("Invalid class typecast");
    return result;
}

inline std::string IntToStr(int value)
{
    return std::to_string(value);
}
