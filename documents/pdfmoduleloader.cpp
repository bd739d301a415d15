#include "documents/pdfmoduleloader.h"

#include "documents/pdfpreviewmodule.h"

#include <QPluginLoader>

PdfModuleLoader::PdfModuleLoader(const QString &modulePath, QObject *parent)
    : ModuleLoader(modulePath, {}, parent)
{
}

QString PdfModuleLoader::defaultPath()
{
    return besideProgram(QStringLiteral("biuro_pdf.so"));
}

bool PdfModuleLoader::deliver(QPluginLoader &loader)
{
    auto *module = qobject_cast<PdfPreviewModule *>(loader.instance());
    if (module)
        emit ready(module);
    return module;
}
