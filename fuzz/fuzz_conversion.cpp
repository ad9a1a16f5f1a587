// SPDX-License-Identifier: MIT
// ConvertEntry on arbitrary bytes. The first byte picks the base, the rest is
// the entry. A result must read back, in its base, as the entry's value; an
// error must carry the entry byte for byte.
#include "conversion.h"
#include "SysUtils.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    if (Size == 0)
        return 0;
    constexpr int Bases[] = {2, 8, 16};
    const int Base = Bases[Data[0] % 3];
    const std::string_view Entry(reinterpret_cast<const char *>(Data + 1), Size - 1);

    std::string Text;
    try {
        Text = ConvertEntry(Entry, Base);
    } catch (const EConvertError &Error) {
        if (Error.Message() != "'" + std::string(Entry) + "' is not a valid integer value")
            std::abort();
        return 0;
    }

    // Shape: an optional minus, upper-case digits, one space at the end.
    if (Text.size() < 2 || Text.back() != ' ')
        std::abort();
    const bool Negative = Text[0] == '-';
    const char *First = Text.data() + (Negative ? 1 : 0);
    const char *Last = Text.data() + Text.size() - 1;
    if (First == Last || (*First == '0' && Last - First > 1))
        std::abort();
    for (const char *C = First; C != Last; ++C)
        if (!((*C >= '0' && *C <= '9') || (*C >= 'A' && *C <= 'F')))
            std::abort();

    std::int64_t Magnitude = 0;
    const auto [End, Status] = std::from_chars(First, Last, Magnitude, Base);
    if (Status != std::errc() || End != Last)
        std::abort();
    if ((Negative ? -Magnitude : Magnitude) != StrToInt(Entry))
        std::abort();
    return 0;
}
