#pragma once

#include <QDialog>

class Desktop;

// The e-declarations help dialog instr.
class Tinstr : public QDialog
{
    Q_OBJECT
public:
    explicit Tinstr(Desktop &desktop, QWidget *parent = nullptr);
    // "Pomoc": first topic shown and pressed, then modal.
    void showOnFirstTopic();
};
