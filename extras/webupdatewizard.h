/*
 * Declares the dialog that puts WebUpdate's check, download and install in front of the user. The
 * caller supplies the Desktop and the WebUpdate, sets the public switches and shows the dialog;
 * showEvent then starts the sequence. Private handlers pass control from page to page, while
 * WebUpdate keeps the results they read. Neither supplied object is owned here, so both must
 * outlive the wizard.
 */
#pragma once

#include "extras/webupdate.h"
#include "extras/webupdatewizardpolish.h"

#include <QDialog>

class Desktop;
class QAbstractButton;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The update wizard WebUpdateWizard1: drives a WebUpdate through check,
// report, what's new, licence, components, download and the closing page.
// With AutoStart and AutoRun it presses its own buttons after short pauses,
// so a found update is fetched and installed without a click.
class WebUpdateWizard : public QDialog
{
    Q_OBJECT
public:
    // webUpdate must not be null: the handlers use it without a check.
    WebUpdateWizard(Desktop &desktop, WebUpdate *webUpdate,
                    const WebUpdateWizardPolish &language = {}, QWidget *parent = nullptr);

    // Read in showEvent, so set it before showing the wizard; it concerns the start button alone.
    bool AutoStart = true;
    // Read whenever a later page opens, so a change takes effect from the next page on.
    bool AutoRun = true;
    // Wait before each automatic press. A run without news or licence has four presses (start,
    // fetch, components, finish), so 4 * 350 = 1400 ms of pauses.
    static constexpr int pauseMs = 350;

    WebUpdate *webUpdate() const { return m_update; }
    const WebUpdateWizardPolish &language() const { return m_texts; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildPages();
    QWidget *addPage(const QString &name, const QString &heading, QLabel **headingLabel);
    QPushButton *addButton(QWidget *page, const QString &name, const QString &text,
                           void (WebUpdateWizard::*handler)());
    QPlainTextEdit *addTextView(QWidget *page, const QString &name, const QString &popupText,
                                const QString &fileName);
    void addTextPopup(QPlainTextEdit *edit, const QString &popupText, const QString &fileName);
    void viewInNotepad(const QString &text, const QString &fileName);
    void goTo(QWidget *page, QAbstractButton *autoButton);
    void scheduleAutoPress(QAbstractButton *button);
    void showMessage(const QString &text, const QString &detail = QString());

    void startClicked();
    void checkFinished(WebUpdate::CheckResult result);
    void actionClicked();
    void afterWhatsNew();
    void afterLicense();
    void componentsChosen();
    void downloadFinished(bool ok);

    Desktop &m_desktop;
    WebUpdate *m_update;
    // A copy, since the default argument is a temporary that ends with the constructor call.
    WebUpdateWizardPolish m_texts;
    int m_step = 0; // bumped on every page change; stale auto-presses see it changed

    // The widgets below are created in buildPages and deleted by Qt through their parents, not by
    // this class.
    QStackedWidget *m_pages = nullptr;
    QWidget *m_welcomePage = nullptr;
    QWidget *m_reportPage = nullptr;
    QWidget *m_whatsNewPage = nullptr;
    QWidget *m_licensePage = nullptr;
    QWidget *m_componentsPage = nullptr;
    QWidget *m_downloadPage = nullptr;
    QWidget *m_donePage = nullptr;
    QPushButton *m_startButton = nullptr;
    QLabel *m_report = nullptr;
    QPushButton *m_actionButton = nullptr;
    QPlainTextEdit *m_whatsNewText = nullptr;
    QPushButton *m_whatsNewNext = nullptr;
    QPlainTextEdit *m_licenseText = nullptr;
    QRadioButton *m_accept = nullptr;
    QRadioButton *m_notAccept = nullptr;
    QPushButton *m_licenseNext = nullptr;
    QListWidget *m_components = nullptr;
    QPushButton *m_componentsNext = nullptr;
    QProgressBar *m_fileProgress = nullptr;
    QProgressBar *m_totalProgress = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_restartInfo = nullptr;
    QPushButton *m_finishButton = nullptr;
};
