// SPDX-License-Identifier: MIT
// The conversion behind the window's three buttons: an entry text written in
// another base.
#pragma once

#include <string>
#include <string_view>

// Reads EntryText as a 32-bit signed integer (see StrToInt) and returns it
// written in Base (2, 8 or 16), most significant digit first, digits above 9 as
// the letters A-F, a minus sign in front of a negative number, and one space
// at the end: ConvertEntry("255", 16) == "FF ".
// Throws EConvertError "'EntryText' is not a valid integer value" for an
// invalid entry, and std::invalid_argument for any other base.
std::string ConvertEntry(std::string_view EntryText, int Base);
