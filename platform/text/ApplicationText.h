// SPDX-License-Identifier: MIT
// The application's text rules: its title, and the text of its error box.
#pragma once

#include "SysUtils.h"

#include <QString>

#include <functional>
#include <string>

// The title an executable at Path gets: its file name up to the first dot,
// every character after the first in lower case.
QString TitleFromExeName(const QString &Path);

// The message with a period appended when it ends in a character above '.'.
QString ErrorText(const std::string &Message);

// Whether the font that shows a text draws a character without ink.
using TDrawsBlank = std::function<bool(char32_t)>;

// ErrorText() as the error box shows it, where the Quoted part of Message is
// text from outside that must neither garble the words around it nor hide a
// character: every character of it that shows nothing (a control or format
// character, a line break, a space other than U+0020, a default-ignorable
// character such as a variation selector, one DrawsBlank says is drawn
// blank) is written out as its code point, "‹U+000A›"; where it has
// right-to-left letters, it is isolated from the words around it (U+2068 ...
// U+2069) and each such marker within it as left-to-right (U+2066 ... U+2069).
QString ErrorBoxText(const std::string &Message, TQuoted Quoted,
                     const TDrawsBlank &DrawsBlank = {});
