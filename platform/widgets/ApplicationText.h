// The application's text rules: its title, and the text of its error box.
#pragma once

#include <QString>

#include <string>

// The title an executable at Path gets: its file name up to the first dot,
// every character after the first in lower case.
QString TitleFromExeName(const QString &Path);

// The message with a period appended when it ends in a character above '.'.
QString ErrorText(const std::string &Message);
