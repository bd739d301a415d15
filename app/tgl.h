#pragma once

#include "app/editions.h"
#include "extras/weblinks.h"

#include <QMainWindow>
#include <QString>

class CatalogPage;
class ContentIndex;
class ContractorsPage;
class DeclarationsPage;
class Desktop;
class Dialogs;
class DownloadsPage;
class EmployeesPage;
class PersonnelPage;
class QPushButton;
class QTabWidget;
class Ribbon;
class Tfdb;
class UpdateCheck;
class VehiclesPage;
class WebCopy;
class WebPage;

// The main window: ribbon, content page stack, navigation and start-up.
class Tgl : public QMainWindow
{
    Q_OBJECT
public:
    // appDir is where the database files, "Pobrane" and "dodatki" live;
    // edition is the build's constant (tests pass others).
    Tgl(Desktop &desktop, const QString &appDir, const QString &edition, QWidget *parent = nullptr);
    ~Tgl() override;

    // Gives the window the data module and the dialogs, which are created
    // after it. Content pages are built on first use (see catalogPage()).
    void attach(Tfdb &fdb, Dialogs &dialogs);
    // The dialogs, each built on first use.
    Dialogs &dialogs() const { return *m_dialogs; }

    QString soft;                 // the edition, set by FormShow
    Ribbon *AdvToolBarPager1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    WebCopy *WebCopy1 = nullptr;
    ContentIndex *contentIndex = nullptr; // the downloaded files' text, for "Moje dokumenty"
    QPushButton *Button1 = nullptr;  // never visible: runs the update check
    QPushButton *Button3 = nullptr;  // never visible, same command

    // The content pages. Each is built into its sheet the first time anything
    // asks for it (a command, a page switch, the expiry reminders) and kept
    // from then on: these accessors are the only way to a page.
    CatalogPage &catalogPage();
    EmployeesPage &employeesPage();
    ContractorsPage &contractorsPage();
    PersonnelPage &personnelPage();
    DeclarationsPage &declarationsPage();
    WebPage &webPage();
    DownloadsPage &downloadsPage();
    VehiclesPage &vehiclesPage();

    // Content page shown by the stack, built there on its first showing.
    void showContentPage(int index);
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
    // Maximise button and caption double-click: maximised <-> restored size.
    void toggleMaximised();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildRibbon();
    void buildContentPage(int index);
    void placeInSheet(int index, QWidget *page);
    void openVehiclePolicies(qint64 vehicleId);
    void applyRibbonProfile(const EditionProfile &profile);
    void showDeclarationFamily(const QString &label);
    void openWebLink(weblinks::Link link);
    UpdateCheck &updateCheck();
    void replaceDeclarationsIfWaiting();
    void announceReadOnlyFiles();

    Desktop &m_desktop;
    QString m_appDir;
    QString m_edition;
    Tfdb *m_fdb = nullptr;
    Dialogs *m_dialogs = nullptr;
    UpdateCheck *m_update = nullptr;
    CatalogPage *m_catalogPage = nullptr;
    EmployeesPage *m_employeesPage = nullptr;
    ContractorsPage *m_contractorsPage = nullptr;
    PersonnelPage *m_personnelPage = nullptr;
    DeclarationsPage *m_declarationsPage = nullptr;
    WebPage *m_webPage = nullptr;
    DownloadsPage *m_downloadsPage = nullptr;
    VehiclesPage *m_vehiclesPage = nullptr;
    bool m_shown = false;
    bool m_textSizesSet = false; // by the show handler, for pages built later
};
