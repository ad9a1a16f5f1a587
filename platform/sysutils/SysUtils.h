// Exceptions and the text-to-integer conversion.
// Standard library only: the conversion is used without any toolkit.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

class Exception : public std::exception
{
public:
    explicit Exception(std::string Message) : FMessage(std::move(Message)) {}

    // The whole message, embedded NUL bytes included.
    const std::string &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// Reads S as a 32-bit signed integer, decimal or hexadecimal ("$FF", "0xFF",
// "xFF"), after leading spaces and an optional sign. Anything else, a trailing
// space included, throws EConvertError "'S' is not a valid integer value".
std::int32_t StrToInt(std::string_view S);
