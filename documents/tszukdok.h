#pragma once

#include <QDialog>

class QLineEdit;

// The search dialog szukdok: asks for a phrase.
class Tszukdok : public QDialog
{
    Q_OBJECT
public:
    explicit Tszukdok(QWidget *parent = nullptr);
    QLineEdit *Edit1 = nullptr;
};
