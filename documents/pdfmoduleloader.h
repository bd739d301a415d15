#pragma once

#include "platform/moduleloader.h"

class PdfPreviewModule;

// Loads the PDF preview module, the only part that links the PDF library.
class PdfModuleLoader : public ModuleLoader
{
    Q_OBJECT
public:
    explicit PdfModuleLoader(const QString &modulePath, QObject *parent = nullptr);

    static QString defaultPath();

signals:
    void ready(PdfPreviewModule *module);

private:
    bool deliver(QPluginLoader &loader) override;
};
