#pragma once

#include <QString>
#include <QWidget>

class Tfdb;
class WebCopy;
class Desktop;
class DBGrid;

// Content page 4 (TabSheet5): the e-declarations grid DBGrid4.
class DeclarationsPage : public QWidget
{
    Q_OBJECT
public:
    DeclarationsPage(Tfdb &fdb, WebCopy &webCopy, Desktop &desktop, const QString &appDir,
                     const QString &documentServer, QWidget *parent = nullptr);

    // Filters addekl to one family ("CIT", "PIT", "UPL", "UPO", "VAT", "INNE").
    void showFamily(const QString &label);
    void setTextSize(int points);

    DBGrid *grid() const { return DBGrid4; }

public slots:
    // Opens the current form from the declarations folder, or fetches it first.
    void DBGrid4DblClick();

private:
    Tfdb &m_fdb;
    WebCopy &m_webCopy;
    Desktop &m_desktop;
    QString m_appDir;
    QString m_documentServer;
    DBGrid *DBGrid4;
};
