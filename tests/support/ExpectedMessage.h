// SPDX-License-Identifier: MIT
// The message of a rejected entry, as the conversion raises it and as the
// error box shows it (with its closing period).
#pragma once

#include <QString>

#include <string>

inline std::string NotAnIntegerMessage(const std::string &Entry)
{
    return "'" + Entry + "' is not a valid integer value";
}

// As the error box shows it (see ErrorBoxText), where Entry holds no
// character that shows nothing and no right-to-left letter.
inline QString NotAnIntegerText(const QString &Entry)
{
    return "'" + Entry + "' is not a valid integer value.";
}
