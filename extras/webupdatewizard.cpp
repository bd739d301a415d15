/*
 * Walks the user through an online update in a fixed-size modal dialog whose pages sit in one
 * stack. Button handlers and WebUpdate's signals choose the next page and call goTo, which shows
 * it and may plan an automatic press of its button. The check and the download run in WebUpdate;
 * the wizard starts them and carries on when checkFinished or downloadFinished arrives. m_step
 * ties this together: it changes whenever the wizard moves on, so a press planned for an earlier
 * page is dropped. The pages are built once, and handlers fill in their changing texts before
 * showing them.
 */
#include "extras/webupdatewizard.h"

#include "platform/desktopreport.h"
#include "platform/filereason.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Waits while the event loop keeps running, so windows repaint and network
// replies arrive during the pause.
void pause(int ms)
{
    // exec blocks here until the timer calls quit. User clicks are handled during the wait too, so
    // a caller has to check its own state again afterwards.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString sizeText(qint64 bytes)
{
    // One decimal: 1572864 bytes give 1572864 / 1048576, shown as 1.5 MB.
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
    // Rounded up to whole units: 1025 bytes give (1025 + 1023) / 1024 = 2 kB, and 1048575 bytes,
    // one short of the limit above, give 1024 kB.
    if (bytes >= 1024)
        return QStringLiteral("%1 kB").arg((bytes + 1023) / 1024);
    return QStringLiteral("%1 B").arg(bytes);
}

}

WebUpdateWizard::WebUpdateWizard(Desktop &desktop, WebUpdate *webUpdate,
                                 const WebUpdateWizardPolish &language, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_desktop(desktop), m_update(webUpdate), m_texts(language)
{
    setWindowTitle(QStringLiteral("Didozuroruri"));
    setModal(true);
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif); // a sans face stands in where Verdana is missing
    font.setPixelSize(12);
    font.setBold(true);
    setFont(font);

    // Has to run before the connects below, which need the progress bars it creates.
    buildPages();
    setFixedSize(480, 340);

    // Queued: the next page (and any message box) comes after the network
    // reply's own handler has returned.
    connect(m_update, &WebUpdate::checkFinished, this, &WebUpdateWizard::checkFinished, Qt::QueuedConnection);
    connect(m_update, &WebUpdate::downloadFinished, this, &WebUpdateWizard::downloadFinished, Qt::QueuedConnection);
    // The progress signals need no queue: they only move a bar and never change the page or open a
    // box.
    connect(m_update, &WebUpdate::fileProgress, m_fileProgress, &QProgressBar::setValue);
    connect(m_update, &WebUpdate::totalProgress, m_totalProgress, &QProgressBar::setValue);
}

// Creates a page with a word-wrapped heading on top and appends it to m_pages, which must exist by
// then and takes ownership. headingLabel may be null; pass it when the text has to change later.
QWidget *WebUpdateWizard::addPage(const QString &name, const QString &heading, QLabel **headingLabel)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(heading);
    label->setObjectName(name + QStringLiteral("Heading"));
    label->setWordWrap(true);
    layout->addWidget(label);
    if (headingLabel)
        *headingLabel = label;
    m_pages->addWidget(page);
    return page;
}

// The row of buttons at the foot of every page holds one, at the right.
QPushButton *WebUpdateWizard::addButton(QWidget *page, const QString &name, const QString &text,
                                        void (WebUpdateWizard::*handler)())
{
    // Layouts fill from top to bottom, so the button lands at the foot only when it is added after
    // the page's other content.
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Otherwise Enter pressed anywhere in the dialog could click this button.
    button->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button);
    // The cast relies on addPage having given the page a QVBoxLayout.
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

// Adds a read-only text field below what the page already holds; it stays empty until a handler
// sets the text of the control file.
QPlainTextEdit *WebUpdateWizard::addTextView(QWidget *page, const QString &name, const QString &popupText,
                                             const QString &fileName)
{
    auto *view = new QPlainTextEdit;
    view->setObjectName(name);
    view->setReadOnly(true);
    page->layout()->addWidget(view);
    addTextPopup(view, popupText, fileName);
    return view;
}

// Builds the pages in full, with texts from m_texts. Within a block the order of calls is the
// order on screen; addStretch takes up the free height, so that the button after it sits at the
// bottom.
void WebUpdateWizard::buildPages()
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_pages);

    m_welcomePage = addPage(QStringLiteral("welcomePage"), m_texts.Welcome, nullptr);
    static_cast<QVBoxLayout *>(m_welcomePage->layout())->addStretch();
    m_startButton = addButton(m_welcomePage, QStringLiteral("startButton"), m_texts.StartButton,
                              &WebUpdateWizard::startClicked);

    // The heading label itself serves as the report: it starts empty, checkFinished writes the
    // result into it, and it gets its own object name in place of the one addPage derived.
    m_reportPage = addPage(QStringLiteral("reportPage"), QString(), &m_report);
    m_report->setObjectName(QStringLiteral("report"));
    static_cast<QVBoxLayout *>(m_reportPage->layout())->addStretch();
    // One button for two outcomes: checkFinished sets its caption, and actionClicked decides from
    // the check result what a press does.
    m_actionButton = addButton(m_reportPage, QStringLiteral("actionButton"), m_texts.ExitButton,
                               &WebUpdateWizard::actionClicked);

    m_whatsNewPage = addPage(QStringLiteral("whatsNewPage"), m_texts.WhatsNew, nullptr);
    m_whatsNewText = addTextView(m_whatsNewPage, QStringLiteral("whatsNewText"), m_texts.WhatsNewPopup,
                                 QStringLiteral("wupdate-nowosci.txt"));
    m_whatsNewNext = addButton(m_whatsNewPage, QStringLiteral("whatsNewNext"), m_texts.NextButton,
                               &WebUpdateWizard::afterWhatsNew);

    m_licensePage = addPage(QStringLiteral("licensePage"), m_texts.License, nullptr);
    m_licenseText = addTextView(m_licensePage, QStringLiteral("licenseText"), m_texts.LicensePopup,
                                QStringLiteral("wupdate-licencja.txt"));
    m_accept = new QRadioButton(m_texts.AcceptLicense);
    m_accept->setObjectName(QStringLiteral("acceptLicense"));
    m_notAccept = new QRadioButton(m_texts.NotAcceptLicense);
    m_notAccept->setObjectName(QStringLiteral("notAcceptLicense"));
    m_licensePage->layout()->addWidget(m_accept);
    m_licensePage->layout()->addWidget(m_notAccept);
    m_licenseNext = addButton(m_licensePage, QStringLiteral("licenseNext"), m_texts.NextButton,
                              &WebUpdateWizard::afterLicense);
    // Next follows the accept choice both ways: picking the other radio button unchecks this one
    // and disables Next again.
    connect(m_accept, &QRadioButton::toggled, m_licenseNext, &QPushButton::setEnabled);

    m_componentsPage = addPage(QStringLiteral("componentsPage"), m_texts.ComponentsAvail, nullptr);
    m_components = new QListWidget;
    m_components->setObjectName(QStringLiteral("components"));
    m_componentsPage->layout()->addWidget(m_components);
    m_componentsNext = addButton(m_componentsPage, QStringLiteral("componentsNext"), m_texts.NextButton,
                                 &WebUpdateWizard::componentsChosen);

    m_downloadPage = addPage(QStringLiteral("downloadPage"), m_texts.DownloadingFiles, nullptr);
    auto *currentLabel = new QLabel(m_texts.CurrentProgress);
    currentLabel->setObjectName(QStringLiteral("currentProgressLabel"));
    m_fileProgress = new QProgressBar;
    m_fileProgress->setObjectName(QStringLiteral("currentProgress"));
    auto *totalLabel = new QLabel(m_texts.TotalProgress);
    totalLabel->setObjectName(QStringLiteral("totalProgressLabel"));
    m_totalProgress = new QProgressBar;
    m_totalProgress->setObjectName(QStringLiteral("totalProgress"));
    for (QWidget *w : {static_cast<QWidget *>(currentLabel), static_cast<QWidget *>(m_fileProgress),
                       static_cast<QWidget *>(totalLabel), static_cast<QWidget *>(m_totalProgress)})
        m_downloadPage->layout()->addWidget(w);
    static_cast<QVBoxLayout *>(m_downloadPage->layout())->addStretch();
    // Goes through the same reject as Escape and the window's close button.
    m_cancelButton = addButton(m_downloadPage, QStringLiteral("cancelButton"), m_texts.CancelButton,
                               &WebUpdateWizard::reject);

    m_donePage = addPage(QStringLiteral("donePage"), m_texts.UpdateComplete, nullptr);
    m_restartInfo = new QLabel(m_texts.RestartInfo);
    m_restartInfo->setObjectName(QStringLiteral("restartInfo"));
    m_donePage->layout()->addWidget(m_restartInfo);
    static_cast<QVBoxLayout *>(m_donePage->layout())->addStretch();
    m_finishButton = addButton(m_donePage, QStringLiteral("finishButton"), m_texts.ExitButton, &QDialog::accept);
}

// Replaces the field's standard context menu with a single entry that opens the text outside the
// wizard. The text is read when the entry is chosen, so it is the one shown at that moment.
void WebUpdateWizard::addTextPopup(QPlainTextEdit *edit, const QString &popupText, const QString &fileName)
{
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit, popupText, fileName](const QPoint &at) {
        QMenu menu(edit);
        QAction *view = menu.addAction(popupText);
        // exec returns null when the menu is dismissed, which counts as not chosen.
        if (menu.exec(edit->mapToGlobal(at)) != view)
            return;
        viewInNotepad(edit->toPlainText(), fileName);
    });
}

// Handed to the desktop as a text file, which opens in its text editor.
void WebUpdateWizard::viewInNotepad(const QString &text, const QString &fileName)
{
    // The name is fixed, so a later view of the same kind of text overwrites the earlier file.
    const QString path = QDir(QDir::tempPath()).filePath(fileName);
    const QByteArray bytes = text.toUtf8();
    QFile file(path);
    // Compared with the size in bytes, not characters: a Polish letter takes two bytes in UTF-8.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    file.close(); // flushes: a write the disk refuses shows only now
    written = written && file.error() == QFileDevice::NoError;
    if (!written) {
        QMessageBox::critical(this, QStringLiteral("Błąd"),
                              QStringLiteral("Nie można zapisać pliku %1: %2.")
                                  .arg(QDir::toNativeSeparators(path), filereason::whyNotWritten(path)));
        return;
    }
    desktopreport::openFile(m_desktop, path, this, this);
}

// Returns the wizard to its welcome page each time the program shows it, so one object can serve
// several runs. A show that comes from the window system, such as restoring a minimised window,
// must not restart a run in progress.
void WebUpdateWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Centres the window on its screen: with 1920 x 1080 free at the origin the centres are (959,
    // 539) and (239, 169), so it moves to (720, 370).
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // startClicked switched it off in an earlier run.
    m_startButton->setEnabled(true);
    goTo(m_welcomePage, AutoStart ? m_startButton : nullptr);
}

// The one way to change the page. Pass null for autoButton when the page has to wait for the user
// or for a signal from WebUpdate. The step is raised first, so that the planned press belongs to
// the new page.
void WebUpdateWizard::goTo(QWidget *page, QAbstractButton *autoButton)
{
    ++m_step;
    m_pages->setCurrentWidget(page);
    if (autoButton)
        scheduleAutoPress(autoButton);
}

void WebUpdateWizard::scheduleAutoPress(QAbstractButton *button)
{
    // Remembered by value to recognise a stale press: planned at step 3, it does nothing if the
    // user clicks during the pause and goTo raises m_step to 4.
    const int step = m_step;
    QPointer<QAbstractButton> target(button);
    // Started from the top of the event loop, so pauses do not nest step after step.
    QTimer::singleShot(0, this, [this, step, target] {
        // The pause runs the event loop, in which the wizard itself may be deleted; self is
        // therefore tested before any member is read.
        QPointer<WebUpdateWizard> self(this);
        pause(pauseMs);
        // The user may have moved on (or closed the wizard) meanwhile.
        if (self && target && m_step == step && isVisible())
            target->click();
    });
}

// Blocks until the user closes the box, so callers leave the wizard only after the message has
// been seen. An empty detail adds nothing to the box.
void WebUpdateWizard::showMessage(const QString &text, const QString &detail)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.setInformativeText(detail);
    box.exec();
}

void WebUpdateWizard::startClicked()
{
    // The page stays the same here, so the step is raised by hand; an automatic press still
    // pending for this button is thereby dropped when the user was quicker.
    ++m_step;
    // Prevents a second check from being started while the first one runs.
    m_startButton->setEnabled(false);
    m_update->startCheck();
}

// Turns the check result into the lines of the report and the caption of its button. The line with
// the current version is left out when no valid version is known.
void WebUpdateWizard::checkFinished(WebUpdate::CheckResult result)
{
    QStringList lines;
    const QDateTime installed = m_update->currentVersion();
    const QString installedLine = installed.isValid()
        ? m_texts.CurrentVersion + QStringLiteral(" : ") + m_update->formatVersion(installed)
        : QString();
    switch (result) {
    case WebUpdate::CheckResult::NewVersion:
        lines << m_texts.NewVersionFound + QStringLiteral(" :")
              << m_texts.NewVersion + QStringLiteral(" : ") + m_update->formatVersion(m_update->control().version);
        if (!installedLine.isEmpty())
            lines << installedLine;
        lines << m_texts.NewVersionAvail;
        m_actionButton->setText(m_texts.GetUpdateButton);
        break;
    case WebUpdate::CheckResult::NoNewVersion:
        lines << m_texts.NoNewVersionAvail;
        if (!installedLine.isEmpty())
            lines << installedLine;
        m_actionButton->setText(m_texts.ExitButton);
        break;
    // This single result covers both an unreachable server and one without an update, so both
    // messages are shown.
    case WebUpdate::CheckResult::NoUpdateOnServer:
        lines << m_texts.CannotConnect << m_texts.NoUpdateOnServer;
        m_actionButton->setText(m_texts.ExitButton);
        break;
    }
    m_report->setText(lines.join(QLatin1Char('\n')));
    goTo(m_reportPage, AutoRun ? m_actionButton : nullptr);
}

// Leaves the wizard unless a new version was found; otherwise prepares the component list and goes
// on to the first page that has something to show.
void WebUpdateWizard::actionClicked()
{
    if (m_update->checkResult() != WebUpdate::CheckResult::NewVersion) {
        accept();
        return;
    }
    const UpdateControl &control = m_update->control();
    if (control.files.isEmpty()) {
        showMessage(m_texts.NoFilesFound);
        // The qualified call closes the dialog without this class's own reject, as there is no
        // check or download to stop.
        QDialog::reject();
        return;
    }
    // Rows from an earlier run would otherwise stay and shift the match between row and file.
    m_components->clear();
    for (const UpdateFile &file : control.files) {
        auto *item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(file.name, sizeText(file.size)), m_components);
        // Rows can be ticked but not selected. They are added in the order of control.files, which
        // componentsChosen relies on.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    if (!control.whatsNew.isEmpty()) {
        m_whatsNewText->setPlainText(control.whatsNew);
        goTo(m_whatsNewPage, AutoRun ? m_whatsNewNext : nullptr);
    } else {
        afterWhatsNew();
    }
}

// Runs from the Next button, or directly from actionClicked when there is no news text; an empty
// licence is skipped in the same way.
void WebUpdateWizard::afterWhatsNew()
{
    const UpdateControl &control = m_update->control();
    if (!control.license.isEmpty()) {
        m_licenseText->setPlainText(control.license);
        // Nobody accepts a licence on the user's behalf: the automatic press
        // finds the button disabled and the wizard waits for the choice.
        m_accept->setAutoExclusive(false);
        // A radio button in an exclusive group refuses to be unchecked, hence the switch around
        // these lines; a choice made in an earlier run must not carry over.
        m_accept->setChecked(false);
        m_notAccept->setChecked(false);
        m_accept->setAutoExclusive(true);
        // Set explicitly, because toggled is not emitted when the accept button was already
        // unchecked.
        m_licenseNext->setEnabled(false);
        goTo(m_licensePage, AutoRun ? m_licenseNext : nullptr);
    } else {
        afterLicense();
    }
}

void WebUpdateWizard::afterLicense()
{
    goTo(m_componentsPage, AutoRun ? m_componentsNext : nullptr);
}

// Row i stands for file i of the control file: with three files offered and the second unticked,
// files 0 and 2 are passed on.
void WebUpdateWizard::componentsChosen()
{
    QList<UpdateFile> chosen;
    const QList<UpdateFile> &offered = m_update->control().files;
    for (int i = 0; i < m_components->count() && i < offered.size(); ++i)
        if (m_components->item(i)->checkState() == Qt::Checked)
            chosen << offered.at(i);
    if (chosen.isEmpty()) {
        showMessage(m_texts.NoFilesFound);
        QDialog::reject();
        return;
    }
    // The bars are reset before startDownload, so that progress it reports is not overwritten with
    // zero.
    m_fileProgress->setValue(0);
    m_totalProgress->setValue(0);
    m_cancelButton->setEnabled(false);
    // No automatic press: downloadFinished moves the wizard on.
    goTo(m_downloadPage, nullptr);
    m_update->startDownload(chosen);
}

void WebUpdateWizard::downloadFinished(bool ok)
{
    if (!ok) {
        // Under the kit's own text: what an install that failed left behind.
        showMessage(m_texts.FailedDownload, m_update->failureDetail());
        QDialog::reject();
        return;
    }
    // The restart flag changes only the caption and the note. The button calls accept either way,
    // so restarting is left to whoever opened the wizard.
    const bool restart = m_update->restartNeeded();
    m_finishButton->setText(restart ? m_texts.RestartButton : m_texts.ExitButton);
    m_restartInfo->setVisible(restart);
    goTo(m_donePage, AutoRun ? m_finishButton : nullptr);
}

// Escape, the window's close button and the cancel button all end up here. Returning early leaves
// the dialog open.
void WebUpdateWizard::reject()
{
    // The cancel button is off while files arrive; closing the window is too.
    if (m_update->isDownloading())
        return;
    // Stops a check that may still be running, so that its result does not arrive in a closed
    // wizard.
    m_update->cancel();
    QDialog::reject();
}
