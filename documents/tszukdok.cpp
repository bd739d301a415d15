/*
 * Builds a small fixed-size dialog with one text field and an Ok button, and makes that button the
 * only way for the user to close it. The window is created without a close button, reject() is
 * emptied, and the button calls done() directly. The phrase is not passed on from here: it stays
 * in the edit field for the caller to read.
 */
#include "documents/tszukdok.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

Tszukdok::Tszukdok(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("szukdok"));
    setWindowTitle(QStringLiteral("Szukaj"));
    setFixedSize(407, 193);
    setWindowOpacity(235.0 / 255.0);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Wyszukiwarka dokumentów"));

    Label1 = new QLabel(QStringLiteral("Wpisz szukana frazę"), TabSheet1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(TabSheet1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(361);
    Label1->setBuddy(Edit1); // names the field for assistive tools
    auto *sheet = new QVBoxLayout(TabSheet1);
    sheet->addWidget(Label1);
    sheet->addWidget(Edit1);
    sheet->addStretch(1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(64);
    AdvGlowButton2 = new QPushButton(QStringLiteral("Ok"), Panel1);
    AdvGlowButton2->setObjectName(QStringLiteral("AdvGlowButton2"));
    // Push buttons inside a QDialog are auto-default unless told otherwise, so without this Enter
    // in the field would press Ok.
    AdvGlowButton2->setAutoDefault(false);
    AdvGlowButton2->setDefault(false);
    AdvGlowButton2->setMinimumSize(100, 36);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &Tszukdok::AdvGlowButton2Click);
    auto *bar = new QHBoxLayout(Panel1);
    bar->addStretch(1);
    bar->addWidget(AdvGlowButton2);
    bar->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(Panel1);
}

void Tszukdok::AdvGlowButton2Click()
{
    // done() hides the dialog and sets the result without going through reject(), so the empty
    // override does not block it.
    done(QDialog::Accepted);
}

// QDialog calls this from its close event and ignores the close if the dialog is still visible
// afterwards. A call from code has no effect either.
void Tszukdok::reject()
{
    // Esc and the window manager's close land here; only "Ok" closes the dialog.
}

void Tszukdok::showEvent(QShowEvent *event)
{
    // Runs on every show, so a dialog moved by the user is centred again next time. The available
    // geometry leaves out panels and taskbars; with no screen the position is left alone.
    if (QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    Edit1->setFocus();
    QDialog::showEvent(event);
}
