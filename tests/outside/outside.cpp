// SPDX-License-Identifier: MIT
// Links the conversion and uses it, as a parent project would.
#include "conversion.h"
#include "SysUtils.h"

#include <cstdio>

int main()
{
    if (ConvertEntry("255", 16) != "FF ")
        return 1;
    try {
        ConvertEntry("x", 2);
        return 1;
    } catch (const EConvertError &) {
    }
    std::puts("conversion linked without Qt");
    return 0;
}
