#pragma once

#include <QList>
#include <QString>

// Puts finished, verified files in place of installed ones, all or none: each
// replaced file is kept beside its target ("<target>.old") until commit(), and
// put back by rollback() (or when the object goes without a commit).
class FileInstall
{
public:
    FileInstall() = default;
    FileInstall(const FileInstall &) = delete;
    FileInstall &operator=(const FileInstall &) = delete;
    ~FileInstall();

    // Moves the installed target (a plain file, if any) aside, then source in.
    // On failure this one target is as it was; the earlier ones wait for rollback().
    bool replace(const QString &source, const QString &target, QString *why = nullptr);
    // Every file is in place: the replaced ones go. A running program cannot
    // be deleted on Windows; its ".old" copy goes with the next update.
    void commit();
    // Puts every replaced file back and removes the files that were new.
    void rollback();

private:
    struct Done
    {
        QString target;
        QString aside; // empty: the target did not exist before
    };
    QList<Done> m_done;
};
