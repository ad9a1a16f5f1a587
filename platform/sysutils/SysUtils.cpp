// SPDX-License-Identifier: MIT
#include "SysUtils.h"

namespace {

[[noreturn]] void ThrowInvalidInteger(std::string_view S)
{
    std::string Message;
    Message.reserve(S.size() + 32);
    Message += '\'';
    Message += S;
    Message += "' is not a valid integer value";
    throw EConvertError(std::move(Message), {1, S.size()});
}

int HexDigitValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

} // namespace

std::int32_t StrToInt(std::string_view S)
{
    std::size_t I = 0;
    while (I < S.size() && S[I] == ' ')
        ++I;

    bool Negative = false;
    if (I < S.size() && (S[I] == '+' || S[I] == '-')) {
        Negative = S[I] == '-';
        ++I;
    }

    bool Hex = false;
    if (I < S.size() && (S[I] == '$' || S[I] == 'x' || S[I] == 'X')) {
        Hex = true;
        I += 1;
    } else if (I + 1 < S.size() && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
        Hex = true;
        I += 2;
    }

    if (I == S.size())
        ThrowInvalidInteger(S);

    // The digits gather in 32 unsigned bits. The limit is checked before each
    // further digit, so the value never wraps: at most eight significant hex
    // digits, and a decimal value of at most 2147483649 before the range check.
    std::uint32_t Value = 0;
    for (; I < S.size(); ++I) {
        if (Hex) {
            const int Digit = HexDigitValue(S[I]);
            if (Digit < 0 || Value > 0x0FFFFFFFu)
                ThrowInvalidInteger(S);
            Value = Value * 16 + static_cast<std::uint32_t>(Digit);
        } else {
            if (S[I] < '0' || S[I] > '9' || Value > 214748364u)
                ThrowInvalidInteger(S);
            Value = Value * 10 + static_cast<std::uint32_t>(S[I] - '0');
        }
    }

    // Hex digits are taken as the 32 bits of the number, so $FFFFFFFF is -1.
    // Decimal values must lie within the signed range.
    if (!Hex && Value > (Negative ? 2147483648u : 2147483647u))
        ThrowInvalidInteger(S);
    if (Negative)
        Value = 0u - Value;
    return static_cast<std::int32_t>(Value);
}
