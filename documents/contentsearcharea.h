#pragma once

#include "documents/contentindex/contentsearch.h"

#include <QWidget>

#include <functional>

class ContentIndex;
class Desktop;
class FilePreview;
class FoundFilesList;
class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolButton;

// The right side of "Moje dokumenty" around its file list: the field
// "Szukaj w treści" with the indexing line over either the file list or the
// files found, and the preview pane beside them (hidden or shown as the user
// last left it). An empty field, or a folder chosen in the tree, brings the
// file list back.
class ContentSearchArea : public QWidget
{
    Q_OBJECT
public:
    // The setting that remembers whether the preview pane is shown.
    static QString previewSettingKey() { return QStringLiteral("MojeDokumenty/podglad"); }

    // Takes fileList into the area; listedFolder gives the folder it shows.
    ContentSearchArea(ContentIndex &index, Desktop &desktop, QListWidget *fileList,
                      std::function<QString()> listedFolder, QWidget *parent = nullptr,
                      const QString &pdfModulePath = QString());
    ~ContentSearchArea() override;

    QLineEdit *searchField() const { return m_field; }
    FoundFilesList *results() const { return m_results; }
    FilePreview *preview() const { return m_preview; }
    // Whether the files found are shown in place of the file list.
    bool showsResults() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBar();
    void phraseChanged();
    void runSearch();
    void showFound(int ticket, const contentsearch::Result &result);
    void showProgress(int done, int total);
    void setPreviewShown(bool shown);
    void previewFileListSelection();

    ContentIndex &m_index;
    Desktop &m_desktop;
    QListWidget *m_fileList;
    std::function<QString()> m_listedFolder;
    QLineEdit *m_field = nullptr;
    QLabel *m_progress = nullptr;
    QToolButton *m_previewButton = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_resultsPage = nullptr;
    QLabel *m_summary = nullptr;
    FoundFilesList *m_results = nullptr;
    FilePreview *m_preview = nullptr;
    QSplitter *m_splitter = nullptr;
    QTimer *m_typing = nullptr;
    int m_ticket = 0;
};
