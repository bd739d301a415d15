#include "extras/fileinstall.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace fileinstall {

namespace {

std::filesystem::path toPath(const QString &name)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

}

bool replace(const QString &source, const QString &target, QString *why)
{
    const std::filesystem::path from = toPath(source);
    const std::filesystem::path to = toPath(target);
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (!error)
        return true;

    std::error_code ignored;
    if (!std::filesystem::exists(to, ignored)) {
        if (why)
            *why = QString::fromStdString(error.message());
        return false;
    }
    const std::filesystem::path aside = toPath(target + QStringLiteral(".old"));
    std::filesystem::remove(aside, ignored);
    std::error_code asideError;
    std::filesystem::rename(to, aside, asideError);
    if (asideError) {
        if (why)
            *why = QString::fromStdString(error.message());
        return false;
    }
    std::filesystem::rename(from, to, error);
    if (error) {
        std::filesystem::rename(aside, to, ignored);
        if (why)
            *why = QString::fromStdString(error.message());
        return false;
    }
    // A running program cannot be deleted; its ".old" copy goes with the next update.
    std::filesystem::remove(aside, ignored);
    return true;
}

}
