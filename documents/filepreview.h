#pragma once

#include <QString>
#include <QWidget>

class PdfModuleLoader;
class PdfPreviewModule;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The pane beside the lists of "Moje dokumenty": the selected file's name,
// size and date over its first pages (a PDF), its text (.txt, .csv, .rtf) or
// the picture of its kind. PDF pages come from the preview module, loaded the
// first time a PDF is shown; until then, and without the module, the pane
// shows the picture of the kind with a note.
class FilePreview : public QWidget
{
    Q_OBJECT
public:
    explicit FilePreview(const QString &modulePath = QString(), QWidget *parent = nullptr);
    ~FilePreview() override;

    // Pages of a PDF shown at most.
    static constexpr int pdfPages = 3;

    void showFile(const QString &path);
    void clear();
    const QString &shownPath() const { return m_path; }

    // What the pane shows now: "pages", "text", "kind" or "empty".
    QString showing() const;
    int pagesShown() const;
    QString noteText() const;
    QString textShown() const;

signals:
    // A PDF's pages have been drawn (or the note why not).
    void pdfShown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showKind(const QString &note);
    void showText(const QString &text);
    void showPdf();
    void renderPdf();
    void moduleReady(PdfPreviewModule *module);
    void moduleFailed(const QString &detail);

    QString m_modulePath;
    QString m_path;
    QLabel *m_header;
    QStackedWidget *m_body;
    QLabel *m_kindPicture;
    QLabel *m_note;
    QPlainTextEdit *m_text;
    QScrollArea *m_pagesArea;
    QWidget *m_pages;
    QVBoxLayout *m_pagesLayout;
    PdfModuleLoader *m_loader = nullptr;
    PdfPreviewModule *m_module = nullptr;
    bool m_moduleFailed = false;
    QString m_moduleFailure;
    int m_renderedWidth = 0;
};
