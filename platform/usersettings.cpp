#include "platform/usersettings.h"

#include <QCoreApplication>
#include <QSettings>

namespace usersettings {

void useEdition(const QString &edition)
{
    QCoreApplication::setOrganizationName(QStringLiteral("biuro"));
    // The edition names hold blanks and dashes, never a separator; anything
    // else that could not stand in a file name is replaced.
    QString name = edition.trimmed();
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'_';
    QCoreApplication::setApplicationName(name.isEmpty() ? QStringLiteral("biuro") : name);
}

QVariant value(const QString &key, const QVariant &fallback)
{
    const QSettings settings;
    // (An access error only means that no file is there yet.)
    if (settings.status() == QSettings::FormatError)
        return fallback;
    QVariant v = settings.value(key);
    if (!v.isValid())
        return fallback;
    if (fallback.isValid() && v.metaType() != fallback.metaType()) {
        // Text files hold every value as text; what cannot become the
        // expected kind is someone else's value.
        if (!v.canConvert(fallback.metaType()) || !v.convert(fallback.metaType()))
            return fallback;
    }
    return v;
}

void setValue(const QString &key, const QVariant &value)
{
    QSettings settings;
    settings.setValue(key, value);
}

}
