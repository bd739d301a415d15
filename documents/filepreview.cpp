/*
 * Shows one file at a time in a header label over a stack of three pages: kind picture with note,
 * text, or PDF pages. showFile() sets m_path and picks the page by suffix; the other methods read
 * m_path, so it has to be set before they run. PDF drawing may have to wait for a module that is
 * loaded once and reports back through moduleReady() or moduleFailed(). By then another file may
 * be selected, so both look at m_path again before they touch the pane.
 */
#include "documents/filepreview.h"

#include "documents/contentindex/plaintext.h"
#include "documents/contentindex/rtftext.h"
#include "documents/filetypeicons.h"
#include "documents/pdfmoduleloader.h"
#include "documents/pdfpreviewmodule.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A text preview reads no more than this of the file.
constexpr qint64 textPreviewBytes = 256 * 1024;

// Lower case, so that "Raport.PDF" compares equal to "pdf". An empty path gives an empty suffix,
// which is how a cleared pane fails the PDF tests in moduleReady() and moduleFailed().
QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

// Sizes without a plural to agree with: "640 B", "12,5 kB", "1,1 MB".
QString sizeText(qint64 bytes)
{
    // The Polish locale supplies the decimal comma: 12800 bytes are 12800 / 1024 = 12.5, shown as
    // "12,5 kB". The first unit that fits is taken, and anything from 1048576 bytes up is given in
    // MB, however large.
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 kB").arg(polish.toString(bytes / 1024.0, 'f', 1));
    return QStringLiteral("%1 MB").arg(polish.toString(bytes / (1024.0 * 1024.0), 'f', 1));
}

QString describe(const QFileInfo &info)
{
    // The header label renders rich text, so the name is escaped; a "<" or "&" in it would
    // otherwise be read as markup. All four values go into one arg() call, which replaces them in
    // a single pass, so a file name containing "%2" is left as it is.
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    return QStringLiteral("<b>%1</b><br>%2 · %3 · %4")
        .arg(info.fileName().toHtmlEscaped(),
             filetypeicons::description(filetypeicons::kindOf(info.fileName())).toHtmlEscaped(),
             sizeText(info.size()),
             polish.toString(info.lastModified(), QStringLiteral("dd.MM.yyyy HH:mm")));
}

}

FilePreview::FilePreview(const QString &modulePath, QWidget *parent)
    : QWidget(parent), m_modulePath(modulePath.isEmpty() ? PdfModuleLoader::defaultPath() : modulePath)
{
    setObjectName(QStringLiteral("FilePreview"));
    setAccessibleName(QStringLiteral("Podgląd pliku"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 4, 4);

    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("PreviewHeader"));
    m_header->setAccessibleName(QStringLiteral("Opis podglądanego pliku"));
    m_header->setWordWrap(true);
    m_header->setTextFormat(Qt::RichText);
    layout->addWidget(m_header);

    m_body = new QStackedWidget(this);
    auto *kindPage = new QWidget(m_body);
    auto *kindLayout = new QVBoxLayout(kindPage);
    m_kindPicture = new QLabel(kindPage);
    m_kindPicture->setObjectName(QStringLiteral("PreviewKind"));
    m_kindPicture->setAccessibleName(QStringLiteral("Rodzaj pliku"));
    m_kindPicture->setAlignment(Qt::AlignCenter);
    m_note = new QLabel(kindPage);
    m_note->setObjectName(QStringLiteral("PreviewNote"));
    m_note->setAccessibleName(QStringLiteral("Uwaga o podglądzie"));
    m_note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_note->setWordWrap(true);
    m_note->setForegroundRole(QPalette::PlaceholderText);
    // The spare height is split 1:2 above and below, which puts the picture and its note somewhat
    // above the middle.
    kindLayout->addStretch(1);
    kindLayout->addWidget(m_kindPicture);
    kindLayout->addWidget(m_note);
    kindLayout->addStretch(2);

    m_text = new QPlainTextEdit(m_body);
    m_text->setObjectName(QStringLiteral("PreviewText"));
    m_text->setAccessibleName(QStringLiteral("Treść pliku"));
    m_text->setReadOnly(true);

    m_pagesArea = new QScrollArea(m_body);
    m_pagesArea->setObjectName(QStringLiteral("PreviewPages"));
    m_pagesArea->setAccessibleName(QStringLiteral("Strony dokumentu"));
    m_pagesArea->setWidgetResizable(true);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    m_pages = new QWidget;
    m_pagesLayout = new QVBoxLayout(m_pages);
    m_pagesLayout->setSpacing(8);
    m_pagesArea->setWidget(m_pages);

    // The order matters: clear() and showKind() select the kind page by index 0, since no member
    // points to it. The other two pages are selected by pointer.
    m_body->addWidget(kindPage);
    m_body->addWidget(m_text);
    m_body->addWidget(m_pagesArea);
    layout->addWidget(m_body, 1);
    // Has to come last, because it writes to the labels and the stack created above.
    clear();
}

FilePreview::~FilePreview() = default;

QString FilePreview::showing() const
{
    // Tested first because clear() leaves the kind page in front; without this an empty pane would
    // answer "kind".
    if (m_path.isEmpty())
        return QStringLiteral("empty");
    if (m_body->currentWidget() == m_text)
        return QStringLiteral("text");
    if (m_body->currentWidget() == m_pagesArea)
        return QStringLiteral("pages");
    return QStringLiteral("kind");
}

// The layout keeps the labels of the last PDF after another page has come to the front, so its
// count is used just while the page area is visible.
int FilePreview::pagesShown() const
{
    return m_body->currentWidget() == m_pagesArea ? m_pagesLayout->count() : 0;
}

QString FilePreview::noteText() const
{
    return m_note->text();
}

// The text of the last text file stays in the widget when another page is shown, so check
// showing() before relying on it.
QString FilePreview::textShown() const
{
    return m_text->toPlainText();
}

// Returns to the state without a file. The module, the loader and a remembered load failure are
// kept, so the next PDF does not start loading again.
void FilePreview::clear()
{
    m_path.clear();
    m_header->setText(QString());
    m_kindPicture->clear();
    m_note->setText(QStringLiteral("Wybierz plik, aby zobaczyć jego podgląd."));
    m_body->setCurrentIndex(0);
}

void FilePreview::showFile(const QString &path)
{
    const QFileInfo info(path);
    // A folder, a missing file or an empty path empties the pane instead of leaving the previous
    // file's preview there.
    if (!info.isFile()) {
        clear();
        return;
    }
    m_path = path;
    m_header->setText(describe(info));
    const QString suffix = suffixOf(path);
    if (suffix == u"pdf") {
        showPdf();
        return;
    }
    if (suffix == u"txt" || suffix == u"csv" || suffix == u"rtf") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            showKind(QStringLiteral("Pliku nie można odczytać (jest zablokowany albo nie masz do niego dostępu)."));
            return;
        }
        // RTF spends many of its bytes on control words, so eight times as much is read, 2 MB
        // instead of 256 kB, to get a useful amount of text.
        const QByteArray bytes = suffix == u"rtf" ? file.read(8 * textPreviewBytes) : file.read(textPreviewBytes);
        showText(suffix == u"rtf" ? rtftext::extract(bytes) : plaintext::decode(bytes));
        return;
    }
    showKind(QString());
}

// Takes the picture from m_path, so the path must be set before the call. An empty note leaves
// just the picture.
void FilePreview::showKind(const QString &note)
{
    m_kindPicture->setPixmap(filetypeicons::forFile(m_path).pixmap(QSize(64, 64)));
    m_note->setText(note);
    m_body->setCurrentIndex(0);
}

void FilePreview::showText(const QString &text)
{
    m_text->setPlainText(text);
    m_text->verticalScrollBar()->setValue(0);
    m_body->setCurrentWidget(m_text);
}

// Three cases: the module is there and draws at once, loading has failed before and the stored
// message is shown again, or loading is still to start or under way. In the last case pdfShown()
// is not emitted yet.
void FilePreview::showPdf()
{
    if (m_module) {
        renderPdf();
        return;
    }
    if (m_moduleFailed) {
        showKind(m_moduleFailure);
        emit pdfShown();
        return;
    }
    showKind(QStringLiteral("Wczytywanie podglądu…"));
    // A load is already running. The new path is in m_path, and moduleReady() will draw that one,
    // so choosing several PDFs while waiting draws just the latest.
    if (m_loader)
        return;
    m_loader = new PdfModuleLoader(m_modulePath, this);
    // Connected before start(), so that a result arriving early is not missed.
    connect(m_loader, &PdfModuleLoader::ready, this, &FilePreview::moduleReady);
    connect(m_loader, &PdfModuleLoader::failed, this, &FilePreview::moduleFailed);
    m_loader->start();
}

void FilePreview::moduleReady(PdfPreviewModule *module)
{
    m_module = module;
    if (suffixOf(m_path) == u"pdf")
        renderPdf();
}

void FilePreview::moduleFailed(const QString &detail)
{
    // Final for this pane: showPdf() tests this flag and does not try to load again.
    m_moduleFailed = true;
    m_moduleFailure = QStringLiteral("Podgląd plików PDF jest niedostępny (brak modułu „%1” albo bibliotek, "
                                     "których wymaga). Plik można otworzyć dwukrotnym kliknięciem.\n\nSzczegóły: %2")
                          .arg(QFileInfo(m_modulePath).fileName(), detail);
    if (suffixOf(m_path) == u"pdf") {
        showKind(m_moduleFailure);
        emit pdfShown();
    }
}

// Needs m_module set and a PDF in m_path. Ends with pdfShown() whether pages or an error note came
// out.
void FilePreview::renderPdf()
{
    // takeAt() gives up the layout item but does not delete its label, so both are deleted here.
    // Otherwise the old pages would stay as children of m_pages.
    while (QLayoutItem *item = m_pagesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The pane's own width: the page area may not have been laid out yet.
    const int width = std::max(160, m_body->contentsRect().width() - 40);
    QString error;
    const QList<QImage> pages = m_module->firstPages(m_path, width, pdfPages, &error);
    // Remembered for resizeEvent(). With a body 500 wide the pages are drawn 460 wide, and a
    // redraw is due once the body is wider than 540 or narrower than 460.
    m_renderedWidth = width;
    // No pages means failure. The old labels are already gone, so the module's error text takes
    // their place on the kind page.
    if (pages.isEmpty()) {
        showKind(error);
        emit pdfShown();
        return;
    }
    for (int i = 0; i < pages.size(); ++i) {
        auto *page = new QLabel(m_pages);
        page->setPixmap(QPixmap::fromImage(pages[i]));
        page->setAccessibleName(QStringLiteral("Strona %1").arg(i + 1));
        page->setFrameShape(QFrame::Box);
        m_pagesLayout->addWidget(page, 0, Qt::AlignHCenter);
    }
    m_body->setCurrentWidget(m_pagesArea);
    m_pagesArea->verticalScrollBar()->setValue(0);
    emit pdfShown();
}

void FilePreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Pages drawn for a much narrower or wider pane are drawn again, once the resizing settles.
    if (m_module && m_body->currentWidget() == m_pagesArea
        && std::abs(m_body->contentsRect().width() - 40 - m_renderedWidth) > 40)
        QTimer::singleShot(150, this, [this] {
            // Checked again because another file may have been chosen during the 150 ms. As the
            // timer's context object is this pane, the call is dropped if the pane is destroyed
            // first.
            if (m_body->currentWidget() == m_pagesArea)
                renderPdf();
        });
}
