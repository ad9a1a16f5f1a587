// SPDX-License-Identifier: MIT
// Exceptions and the text-to-integer conversion.
// Standard library only: the conversion is used without any toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// Where a message quotes text from outside (an entry as typed): its first
// byte and its length. Shown to a user, that part needs care the rest does not.
struct TQuoted
{
    std::size_t Start = 0, Length = 0;
};

class Exception : public std::exception
{
public:
    explicit Exception(std::string Message, TQuoted Quoted = {})
        : FMessage(std::move(Message)), FQuoted(Quoted)
    {
    }

    // The whole message, embedded NUL bytes included.
    const std::string &Message() const noexcept { return FMessage; }
    const char *what() const noexcept override { return FMessage.c_str(); }
    // The part of Message() quoted from outside; empty when there is none.
    TQuoted Quoted() const noexcept { return FQuoted; }

private:
    std::string FMessage;
    TQuoted FQuoted;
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
