// The message of a rejected entry, as the conversion raises it and as the
// error box shows it (with its closing period).
#pragma once

#include <QString>

#include <string>

inline std::string NotAnIntegerMessage(const std::string &Entry)
{
    return "'" + Entry + "' is not a valid integer value";
}

// The box sets an entry apart from the words around it (see ErrorBoxText);
// Entry here holds no control character.
inline QString NotAnIntegerText(const QString &Entry)
{
    const QString Shown = Entry.isEmpty() ? Entry : u'\u2068' + Entry + u'\u2069';
    return "'" + Shown + "' is not a valid integer value.";
}
