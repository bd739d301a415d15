/*
 * Decides whether names and folder paths from outside may become local ones, and repairs a
 * suggested file name. isSafeName() holds the rules: the path and row checks go through it, and
 * safeFileName() puts its own result through it last, so a rule added there reaches them too. The
 * two text functions only build messages and check nothing.
 */
#include "documents/pathsafety.h"

#include <QDir>
#include <QStringList>

namespace pathsafety {

namespace {

bool isDeviceName(const QString &name)
{
    // Windows treats "CON.txt" and "con .log" as the device too: only the
    // part before the first dot counts, trailing blanks ignored.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList plain = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                      QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (plain.contains(stem))
        return true;
    // Exactly four characters: "COM1" is a device, "COM0" and "COM10" are not.
    if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))))
        return stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
    return false;
}

}

bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar ch : name) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            return false;
        if (QStringLiteral(":<>\"|?*/\\").contains(ch))
            return false;
    }
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return false;
    return !isDeviceName(name);
}

QString safeFileName(const QString &suggested, const QString &fallback)
{
    // With no separator both searches give -1, so the name is kept from 0; "a/b\c.pdf" gives
    // max(1, 3) + 1 = 4, which leaves "c.pdf".
    QString name = suggested.mid(qMax(suggested.lastIndexOf(QLatin1Char('/')), suggested.lastIndexOf(QLatin1Char('\\'))) + 1);
    for (QChar &ch : name)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || QStringLiteral(":<>\"|?*").contains(ch))
            ch = QLatin1Char('_');
    name = name.trimmed();
    constexpr qsizetype MaxLength = 150;
    if (name.size() > MaxLength) {
        // The dot counts towards the 16, and a dot at 0 starts no extension. A 200-character name
        // ending in ".pdf" becomes its first 146 characters plus ".pdf".
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
        name = name.left(MaxLength - extension.size()) + extension;
    }
    // Runs after the cut, which can leave a new dot or blank at the end.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (!name.isEmpty() && isDeviceName(name))
        name.prepend(QLatin1Char('_'));
    return isSafeName(name) ? name : fallback;
}

bool isSafePatch(const QString &patch)
{
    if (patch.isEmpty())
        return true;
    // A lone "\" splits into two empty parts; only one is removed, so the other fails
    // isSafeName(), as a leading or doubled separator does.
    QStringList parts = patch.split(QLatin1Char('\\'));
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast(); // the closing separator
    for (const QString &part : parts)
        if (!isSafeName(part))
            return false;
    return true;
}

bool isSafeDocument(const QString &patch, const QString &nazwa)
{
    return isSafePatch(patch) && isSafeName(nazwa);
}

QString unsafeRowText(const QString &patch, const QString &nazwa)
{
    // Both values go into one arg() call, so a "%2" inside patch stays text and is not taken for a
    // place marker.
    return QStringLiteral("Nieprawidłowa nazwa lub ścieżka dokumentu w katalogu: %1%2").arg(patch, nazwa);
}

QString linkRefusal(const QString &path)
{
    return QStringLiteral("Nieprawidłowa ścieżka dokumentu: %1 prowadzi przez dowiązanie symboliczne, "
                          "plik nie został zapisany.")
        .arg(QDir::toNativeSeparators(path));
}

}
