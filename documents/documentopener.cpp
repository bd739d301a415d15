#include "documents/documentopener.h"

#include "documents/webcopy.h"
#include "platform/desktop.h"

namespace documentopener {

QString basePathForCaption(const QString &caption)
{
    if (caption == QLatin1String("Merovin XQ") || caption == QLatin1String("SELDAR 2015 - CENTRUM DOKUMENTACJI"))
        return QStringLiteral("/merovin/");
    if (caption == QLatin1String("SELDAR 2015 - DEDORADIZ"))
        return QStringLiteral("/dedoradiz/");
    return QStringLiteral("/tarkel/");
}

QString declarationsBasePath()
{
    return QStringLiteral("/deklaracje/");
}

QString documentsRoot(const QString &appDir)
{
    return appDir + QStringLiteral("/Pobrane");
}

QString declarationsRoot(const QString &appDir)
{
    return appDir + QStringLiteral("/Pobrane/e-deklaracje");
}

void openOrFetch(Desktop &, WebCopy &, const QString &, const QString &, const QString &,
                 const QVariant &, const QVariant &, QWidget *)
{
}

}
