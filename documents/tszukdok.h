#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The search dialog szukdok: asks for a phrase. Only "Ok" closes it: it is not
// the default button, so Enter does nothing, and Esc is ignored.
class Tszukdok : public QDialog
{
    Q_OBJECT
public:
    explicit Tszukdok(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *AdvGlowButton2 = nullptr;

public slots:
    void AdvGlowButton2Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};
