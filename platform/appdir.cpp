/*
 * Finds the program's folder and builds paths below it from names stored with backslashes.
 */
#include "platform/appdir.h"

#include <QCoreApplication>

namespace appdir {

QString applicationDirectory()
{
    // Qt needs the application object to exist before this call.
    return QCoreApplication::applicationDirPath();
}

QString toSlashes(const QString &backslashName)
{
    QString s = backslashName;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

QString join(const QString &dir, const QString &backslashName)
{
    QString tail = toSlashes(backslashName);
    QString head = dir;
    // "C:/app//" becomes "C:/app", while a lone "/" is kept.
    while (head.endsWith(QLatin1Char('/')) && head.size() > 1)
        head.chop(1);
    if (tail.startsWith(QLatin1Char('/')))
        return head + tail;
    return head + QLatin1Char('/') + tail;
}

}
