#include "platform/widgets/ApplicationText.h"

QString TitleFromExeName(const QString &Path)
{
    QString Name = Path.section(QLatin1Char('/'), -1);
    if (const qsizetype Dot = Name.indexOf(QLatin1Char('.')); Dot >= 0)
        Name.truncate(Dot);
    const qsizetype First = !Name.isEmpty() && Name.front().isHighSurrogate() ? 2 : 1;
    return Name.left(First) + Name.mid(First).toLower();
}

QString ErrorText(const std::string &Message)
{
    QString Text = QString::fromUtf8(Message.data(), qsizetype(Message.size()));
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
        Text += QLatin1Char('.');
    return Text;
}
