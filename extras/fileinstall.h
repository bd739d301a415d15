#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;

// Puts downloaded, verified update files in place of the installed ones so
// that the application directory holds one whole version at every moment a
// start can see, a kill half-way included.
//
// All the install keeps for itself lies in the folder ".wupdate" of the
// application directory, which no listed file may name: the downloads
// ("instalacja-…/nowe/<name>"), the replaced files ("instalacja-…/stare/<name>")
// and, from before the first change until the install is whole, the journal
// "dziennik.txt". The install is complete the moment its journal goes; a
// journal still there means it did not complete, and recover() then takes it
// back: the replaced files return, the new ones and the folders it made go.
// Backwards rather than forwards, because a journal is also what a failed
// install leaves when a file could not be put back, and finishing such an
// install would meet the same obstacle that stopped it; the update that was
// taken back is simply offered again.
class FileInstall
{
public:
    // Each change to the application directory, in the order an install (and
    // a take-back) makes them.
    enum class Step {
        WriteJournal,
        MakeFolder,   // a folder the install needs and that was missing
        SetAside,     // the installed file into "stare"
        PutInPlace,   // the new file from "nowe" into its place
        Complete,     // the journal goes: the install is whole
        CleanUp,      // the replaced files go
        TakeOut,      // taking back: a new file back into "nowe"
        Restore,      // taking back: a replaced file back into its place
        RemoveFolder, // taking back: a folder the install made
    };
    // Called before each step; tests stop or disturb the install there.
    using StepHook = std::function<void(Step step, const QString &name)>;

    explicit FileInstall(const QString &appDir);
    FileInstall(const FileInstall &) = delete;
    FileInstall &operator=(const FileInstall &) = delete;
    // Drops the staged files, unless a failed install still needs them.
    ~FileInstall();

    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

    // Claims the update folder for this process, first taking back an
    // install that did not complete, and makes a fresh staging folder.
    bool prepare(QString *why);
    // Where the download of the listed `name` is to be written; its folder is
    // made. Empty when it cannot be.
    QString stagedPath(const QString &name) const;
    // Puts every staged name in place, all or none. On failure `why` says, in
    // Polish, what stopped it and whether the previous files are back.
    bool install(const QStringList &names, QString *why);

private:
    QString m_appDir;
    QString m_staging; // folder name inside ".wupdate"
    std::unique_ptr<QLockFile> m_lock;
    bool m_journalKept = false;
    StepHook m_hook;
};

namespace fileinstall {

// The install's own folder inside the application directory.
inline constexpr char folderName[] = ".wupdate";

// True for a name inside the install's own folder (letter case aside, and its
// Windows short name too).
bool isReserved(const QString &name);

// The first thing a start does: takes back an install that a kill (or a
// failure to put files back) left unfinished, and clears what an install left
// behind. Empty when the installed files are one whole version; otherwise a
// Polish text saying what is left and where.
QString recover(const QString &appDir, const FileInstall::StepHook &hook = {});

}
