#include "extras/fileinstall.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path toPath(const QString &name)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

bool failed(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

}

FileInstall::~FileInstall()
{
    rollback();
}

bool FileInstall::replace(const QString &source, const QString &target, QString *why)
{
    namespace fs = std::filesystem;
    const fs::path from = toPath(source);
    const fs::path to = toPath(target);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(to, error);
    Done done{target, QString()};
    if (fs::exists(status)) {
        // A folder or a link in the target's place is not a file to replace.
        if (!fs::is_regular_file(status))
            return failed(why, QStringLiteral("w miejscu pliku jest folder lub dowiązanie"));
        done.aside = target + QStringLiteral(".old");
        const fs::path aside = toPath(done.aside);
        std::error_code ignored;
        fs::remove(aside, ignored); // left by an earlier update
        fs::rename(to, aside, error);
        if (error)
            return failed(why, QString::fromStdString(error.message()));
    }
    fs::rename(from, to, error);
    if (error) {
        std::error_code ignored;
        if (!done.aside.isEmpty())
            fs::rename(toPath(done.aside), to, ignored);
        return failed(why, QString::fromStdString(error.message()));
    }
    m_done.append(done);
    return true;
}

void FileInstall::commit()
{
    for (const Done &done : std::as_const(m_done)) {
        std::error_code ignored;
        if (!done.aside.isEmpty())
            std::filesystem::remove(toPath(done.aside), ignored);
    }
    m_done.clear();
}

void FileInstall::rollback()
{
    // Latest first, so a target listed twice would end as it began.
    for (auto it = m_done.crbegin(); it != m_done.crend(); ++it) {
        std::error_code ignored;
        if (it->aside.isEmpty())
            std::filesystem::remove(toPath(it->target), ignored);
        else
            std::filesystem::rename(toPath(it->aside), toPath(it->target), ignored);
    }
    m_done.clear();
}
