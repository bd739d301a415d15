#pragma once

#include "registers/recorddialog.h"

class DBGrid;
class QTabWidget;
class Tfdb;
class Tzatrud;

// The personnel file dialog. The employment rows on its "Zatrudnienie" tab
// are stored on their own, at each row's "Ok" or when the grid leaves an
// edited row, independently of the file's "Ok" or "Anuluj".
class Takta : public RecordDialog
{
    Q_OBJECT
public:
    // zatrud edits the rows of the "Zatrudnienie" tab.
    Takta(Tfdb &fdb, Tzatrud &zatrud, QWidget *parent = nullptr);

    // The page's commands always open the file on "Dane podstawowe".
    void showOnFirstTab();

public slots:
    void AdvGlowButton2Click();  // Ok
    void AdvGlowButton1Click();  // Anuluj
    void AdvGlowButton15Click(); // add employment row
    void AdvGlowButton17Click(); // edit employment row
    void AdvGlowButton16Click(); // delete employment row

private:
    // Runs an employment command once a row left mid-edit is written; with
    // `needsRow`, only when the file has an employment row.
    void onEmploymentRows(bool needsRow, const std::function<void()> &command);

    QWidget *basicTab();
    QWidget *employmentTab();
    QWidget *educationTab();
    QWidget *militaryTab();
    QWidget *otherTab();

    Tfdb &m_fdb;
    Tzatrud &m_zatrud;
    QTabWidget *m_pages = nullptr;
    DBGrid *m_employment = nullptr;
};
