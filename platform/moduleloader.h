#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QPluginLoader;
class QThread;

// Loads a plugin module built beside the program. Mapping its libraries is
// the bulk of the cost, so it happens on a worker thread and the window stays
// responsive; the plugin object is then made on the loader's own thread. Each
// kind of module has a loader derived from this one, which hands the object on
// in a signal of its own type; a load ends in that signal or in failed(),
// always queued.
class ModuleLoader : public QObject
{
    Q_OBJECT
public:
    // Runs on the worker and calls `map` there: what has to come before the
    // mapping, and any measuring of it. `owner` is the loader's thread.
    using Mapping = std::function<void(QThread *owner, const std::function<void()> &map)>;

    ~ModuleLoader() override;

    // The module's place in a build or an installation: beside the executable.
    static QString besideProgram(const QString &fileName);

    // Starts loading once.
    void start();

Q_SIGNALS:
    void failed(const QString &detail);

protected:
    ModuleLoader(const QString &modulePath, Mapping mapping, QObject *parent);

    // On the loader's thread, the module mapped: makes the plugin object with
    // `loader` and hands it on; false when there is none of the expected type.
    virtual bool deliver(QPluginLoader &loader) = 0;

private:
    void finish(bool mapped, const QString &error);

    QString m_path;
    Mapping m_mapping;
    QThread *m_thread = nullptr;
};
