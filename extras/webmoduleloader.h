#pragma once

#include "platform/moduleloader.h"

class WebViewModule;

// Loads the web module, the only part that links the web engine (and what it
// needs: the bulk of the cost of the load).
class WebModuleLoader : public ModuleLoader
{
    Q_OBJECT
public:
    explicit WebModuleLoader(const QString &modulePath, QObject *parent = nullptr);

    static QString defaultPath();

Q_SIGNALS:
    void ready(WebViewModule *module);

private:
    bool deliver(QPluginLoader &loader) override;
};
