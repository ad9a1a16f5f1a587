// SPDX-License-Identifier: MIT
#include "conversion.h"

#include "SysUtils.h"

#include <cstdint>
#include <stdexcept>

namespace {

// The working state shared by every conversion of the run.
std::int32_t WorkValue = 0;  // the part of the number still to be written
std::int32_t DigitValue = 0; // the digit just produced
std::string ResultText;      // the finished text of the latest conversion

constexpr char DigitCharacters[] = "0123456789ABCDEF";

// Puts the digits of WorkValue in front of End, most significant first, and
// returns where they start. A negative WorkValue stays negative and each
// remainder is taken without its sign, because the magnitude of -2147483648
// has no int32. The base is a constant so that the division is a shift.
template <int Base> char *PutDigitsBefore(char *End)
{
    char *First = End;
    do {
        DigitValue = WorkValue % Base;
        if (DigitValue < 0)
            DigitValue = -DigitValue;
        WorkValue /= Base;
        *--First = DigitCharacters[DigitValue];
    } while (WorkValue != 0);
    return First;
}

} // namespace

std::string ConvertEntry(std::string_view EntryText, int Base)
{
    if (Base != 2 && Base != 8 && Base != 16)
        throw std::invalid_argument("base must be 2, 8 or 16");

    // Reading comes first: an invalid entry leaves the working state as it was.
    WorkValue = StrToInt(EntryText);
    const bool Negative = WorkValue < 0;

    // A sign, up to 32 binary digits and the closing space.
    char Buffer[34];
    char *End = Buffer + sizeof Buffer - 1;
    *End = ' ';
    char *First = Base == 2   ? PutDigitsBefore<2>(End)
                  : Base == 8 ? PutDigitsBefore<8>(End)
                              : PutDigitsBefore<16>(End);
    if (Negative)
        *--First = '-';

    ResultText.assign(First, End + 1);
    return ResultText;
}
