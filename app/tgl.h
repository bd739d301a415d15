#pragma once

#include "app/contentpages.h"
#include "extras/weblinks.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class ContentIndex;
class Desktop;
class Dialogs;
class QPushButton;
class QTabWidget;
class Ribbon;
class Tfdb;
class UpdateCheck;
class WebCopy;
class WindowFrame;

// The main window: the ribbon, the content page stack and the commands of the
// ribbon's buttons. The ribbon's layout is a table (ribbontable.h), the show
// handler's work is formshow.h's, the pages are ContentPages'.
class Tgl : public QMainWindow
{
    Q_OBJECT
public:
    // appDir is where the database files, "Pobrane" and "dodatki" live;
    // edition is the build's constant (tests pass others).
    Tgl(Desktop &desktop, const QString &appDir, const QString &edition, QWidget *parent = nullptr);
    ~Tgl() override;

    // Gives the window the data module and the dialogs, which are created
    // after it; the pages and dialogs are reached only after this.
    void attach(Tfdb &fdb, Dialogs &dialogs);
    // The dialogs, each built on first use.
    Dialogs &dialogs() const;

    QString soft;                 // the edition, set by FormShow
    // The window's controls, made by the constructor: never null.
    Ribbon *AdvToolBarPager1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    WebCopy *WebCopy1 = nullptr;
    ContentIndex *contentIndex = nullptr; // the downloaded files' text, for "Moje dokumenty"
    QPushButton *Button1 = nullptr;  // never visible: runs the update check
    QPushButton *Button3 = nullptr;  // never visible, same command

    // The content pages, each built on first use (see ContentPages).
    ContentPages &contentPages() const;
    CatalogPage &catalogPage() { return contentPages().catalogPage(); }
    EmployeesPage &employeesPage() { return contentPages().employeesPage(); }
    ContractorsPage &contractorsPage() { return contentPages().contractorsPage(); }
    PersonnelPage &personnelPage() { return contentPages().personnelPage(); }
    DeclarationsPage &declarationsPage() { return contentPages().declarationsPage(); }
    WebPage &webPage() { return contentPages().webPage(); }
    DownloadsPage &downloadsPage() { return contentPages().downloadsPage(); }
    VehiclesPage &vehiclesPage() { return contentPages().vehiclesPage(); }

    // Content page shown by the stack, built there on its first showing.
    void showContentPage(int index) { contentPages().show(index); }
    int contentPage() const;
    // The caption of the ribbon's caption bar (the window caption).
    QString caption() const;

    bool formShown() const { return m_shown; }

public Q_SLOTS:
    void FormShow();
    void dodajid();

    // navigation
    void AdvToolBarButton2Click();
    void AdvToolBarButton3Click();
    void AdvToolBarButton1Click();
    void AdvToolBarButton11Click();
    void AdvToolBarButton4Click();
    // documents
    void AdvToolBarButton12Click();
    void AdvToolBarButton14Click();
    void AdvToolBarButton10Click();
    void AdvToolBarButton9Click();
    void AdvToolBarButton8Click();
    void AdvToolBarButton7Click();
    void AdvToolBarButton6Click();
    void AdvToolBarButton5Click();
    void AdvToolBarButton13Click();
    // web links and tools
    void AdvGlowButton26Click();
    void AdvGlowButton27Click();
    void AdvGlowButton28Click();
    void AdvGlowButton38Click();
    void AdvGlowButton29Click();
    void AdvGlowButton50Click();
    void AdvGlowButton52Click();
    void AdvGlowButton53Click();
    void AdvGlowButton54Click();
    void AdvGlowButton56Click();
    void AdvGlowButton36Click();
    void AdvGlowButton39Click();
    void AdvGlowButton48Click();
    void AdvGlowButton37Click();
    // update
    void AdvGlowButton45Click();
    void Button1Click();
    // caption bar
    void AdvToolBarPager1CloseButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Tfdb &fdb() const;
    void showDeclarationFamily(const QString &label);
    void openWebLink(weblinks::Link link);
    UpdateCheck &updateCheck();

    Desktop &m_desktop;
    QString m_appDir;
    QString m_edition;
    Tfdb *m_fdb = nullptr;
    Dialogs *m_dialogs = nullptr;
    std::unique_ptr<ContentPages> m_pages;
    UpdateCheck *m_update = nullptr;
    WindowFrame *m_frame = nullptr; // border, move, maximise, the remembered place
    bool m_shown = false;
};
