/*
 * Compares the two paths as text first, then tests each entry below the base for being a link.
 */
#include "platform/linkcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace linkcheck {

namespace {

bool isLink(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymbolicLink() || info.isJunction();
}

}

bool passesThroughLink(const QString &base, const QString &path)
{
    const QString top = QDir::cleanPath(QDir::fromNativeSeparators(base));
    // cleanPath resolves "..", so "/app/../etc" counts as outside "/app".
    const QString full = QDir::cleanPath(QDir::fromNativeSeparators(path));
    // The added slash keeps "/app2" from passing as lying under "/app".
    if (full != top && !full.startsWith(top.endsWith(QLatin1Char('/')) ? top : top + QLatin1Char('/')))
        return true;
    QString current = top;
    for (const QString &part : full.mid(top.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!current.endsWith(QLatin1Char('/')))
            current += QLatin1Char('/');
        current += part;
        if (isLink(current))
            return true;
    }
    return false;
}

}
