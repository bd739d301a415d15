#pragma once

#include <QDialog>

class Desktop;
class QFrame;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QUrl;

// The e-declarations help dialog instr: three topics of short instructions with
// links, one shown at a time.
class Tinstr : public QDialog
{
    Q_OBJECT
public:
    explicit Tinstr(Desktop &desktop, QWidget *parent = nullptr);
    // "Pomoc": first topic shown and pressed, then modal.
    void showOnFirstTopic();

public slots:
    void AdvGlowButton3Click();
    void AdvGlowButton1Click();
    void AdvGlowButton4Click();
    void AdvGlowButton2Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showTopic(QTextBrowser *panel, QPushButton *clicked);
    void openLink(const QUrl &url);
    QTextBrowser *makePanel(const QString &name, const QString &html);

    Desktop &m_desktop;
    QTabWidget *PageControl1;
    QWidget *Notatki;
    QPushButton *AdvGlowButton3;
    QPushButton *AdvGlowButton1;
    QPushButton *AdvGlowButton4;
    QTextBrowser *HTMLaplik;
    QTextBrowser *HTMlform;
    QTextBrowser *HTMLwtyczka;
    QFrame *Panel1;
    QPushButton *AdvGlowButton2;
};
