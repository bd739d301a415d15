/*
 * Shows a timed offer to undo and reports its outcome by signals; the undoing itself is left to
 * whoever is connected. The button and the shortcut emit undoRequested without hiding the bar, so
 * the receiver has to call withdraw once the undo has worked.
 */
#include "registers/undobar.h"

#include "registers/commandbuttons.h"

#include <QLabel>
#include <QShortcut>

UndoBar::UndoBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("UndoBar"));
    setAccessibleName(QStringLiteral("Cofnięcie usunięcia"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("QFrame#UndoBar { background: #fff6d5; border: 1px solid #e0c060; }"));

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("UndoText"));
    m_undo = commandbuttons::make(QStringLiteral("Cofnij"), QStringLiteral("Cofnij"), this);
    m_undo->setToolTip(QStringLiteral("Ctrl+Z"));
    m_text->setBuddy(m_undo);
    connect(m_undo, &QPushButton::clicked, this, &UndoBar::undoRequested);
    // Anywhere in the window while the line is shown: a hidden bar's shortcut does not fire.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &UndoBar::undoRequested);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(m_text);
    layout->addWidget(m_undo);
    layout->addStretch();

    m_timer.setSingleShot(true);
    m_timer.setInterval(15000);
    connect(&m_timer, &QTimer::timeout, this, &UndoBar::withdraw);
    hide();
}

void UndoBar::offer(const QString &text)
{
    m_text->setText(text);
    m_undo->setAccessibleName(QStringLiteral("Cofnij: ") + text);
    show();
    // Starting a running timer restarts it, so a repeated offer gets the full interval again.
    m_timer.start();
}

void UndoBar::withdraw()
{
    m_timer.stop();
    // A hidden bar emits nothing, so withdrawn comes once for each offer shown. isHidden stays
    // false while only the surrounding page is out of sight, so an offer there still ends with the
    // signal.
    if (isHidden())
        return;
    hide();
    emit withdrawn();
}

QString UndoBar::text() const
{
    return m_text->text();
}
