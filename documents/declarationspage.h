#pragma once

#include <QWidget>

class Tfdb;
class WebCopy;
class Desktop;

// Content page 4 (TabSheet5): the e-declarations grid DBGrid4.
class DeclarationsPage : public QWidget
{
    Q_OBJECT
public:
    DeclarationsPage(Tfdb &fdb, WebCopy &webCopy, Desktop &desktop, const QString &appDir,
                     const QString &documentServer, QWidget *parent = nullptr);

    // Filters addekl to one family ("CIT", "PIT", "UPL", "UPO", "VAT", "INNE").
    void showFamily(const QString &label);
    void setTextSize(int points); // FormShow step 10

private:
    Tfdb &m_fdb;
};
