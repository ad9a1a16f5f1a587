// The application's text rules: its title, and the text of its error box.
#pragma once

#include "platform/sysutils/SysUtils.h"

#include <QString>

#include <string>

// The title an executable at Path gets: its file name up to the first dot,
// every character after the first in lower case.
QString TitleFromExeName(const QString &Path);

// The message with a period appended when it ends in a character above '.'.
QString ErrorText(const std::string &Message);

// ErrorText() as the error box shows it, where the Quoted part of Message is
// text from outside that must neither garble the words around it nor hide a
// character: it is isolated from them (U+2068 ... U+2069, with its own
// isolates balanced), and its control characters and line breaks show as
// their Unicode control pictures (U+2400 ...).
QString ErrorBoxText(const std::string &Message, TQuoted Quoted);
