#pragma once

#include <QString>
#include <QWidget>

class ContentIndex;
class ContentSearchArea;
class Desktop;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Content page 6 (TabSheet9): folders of the download folder and their files.
class DownloadsPage : public QWidget
{
    Q_OBJECT
public:
    DownloadsPage(Desktop &desktop, const QString &appDir, QWidget *parent = nullptr);

    // "Moje dokumenty": list the download folder itself and rebuild the tree.
    // The first time in a run it then opens the folder last chosen in the tree
    // (in this run or an earlier one) if that is still there. A download
    // folder that cannot be created is reported and nothing else is done;
    // false then.
    bool showDownloadFolder();

    // The setting that remembers the folder last chosen, as ss() holds it.
    static QString folderSettingKey() { return QStringLiteral("MojeDokumenty/folder"); }

    // Adds the folders below Directory to tree, under Item (top level when null),
    // depth-first. Folders whose names begin with "." and hidden or system
    // folders are left out with everything below them; files never become
    // nodes, IncludeFiles is only passed down.
    static void GetDirectories2(QTreeWidget *tree, const QString &Directory, QTreeWidgetItem *Item,
                                bool IncludeFiles);

    // The folder the file list shows.
    const QString &listedFolder() const { return m_listedFolder; }
    // Path of the folder last chosen in the tree, relative to the download folder, "\"-separated.
    const QString &ss() const { return m_ss; }
    // The note shown in the empty file list (empty when files are listed).
    QString emptyListNote() const;

    // Puts the search in the files' text and the preview pane around the file list.
    void addContentSearch(ContentIndex &index, const QString &pdfModulePath = QString());
    ContentSearchArea *contentSearch() const { return m_contentSearch; }

public slots:
    void Button5Click();
    void TreeView1Click();
    void FileListBoxEx2DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listFolder(const QString &folder);
    void openRememberedFolder();
    QString printTitle() const;
    void setUpKeyboard();
    void showEmptyListNote(const QString &folder);
    void placeEmptyListNote();

    Desktop &m_desktop;
    QString m_appDir;
    QString m_listedFolder;
    QString m_ss;
    QTreeWidget *TreeView1;
    QListWidget *FileListBoxEx2;
    QPushButton *Button5;
    QLabel *m_emptyNote;
    ContentSearchArea *m_contentSearch = nullptr;
    bool m_rememberedFolderOpened = false;
};
