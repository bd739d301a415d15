#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;
class QPushButton;

// A line that says what was just deleted and offers to take it back with
// "Cofnij" or Ctrl+Z, for a while: it goes when the time is up or when the
// page withdraws the offer. Hidden while nothing is offered.
class UndoBar : public QFrame
{
    Q_OBJECT
public:
    explicit UndoBar(QWidget *parent = nullptr);

    // Shows `text` with "Cofnij" for `timeout`, from now.
    void offer(const QString &text);
    void withdraw();
    bool offered() const { return !isHidden(); }
    QString text() const;

    // How long an offer stands (some seconds unless a test says otherwise).
    void setTimeout(int milliseconds) { m_timer.setInterval(milliseconds); }
    int timeout() const { return m_timer.interval(); }

signals:
    void undoRequested();
    // The time ran out or the offer was withdrawn.
    void withdrawn();

private:
    QLabel *m_text;
    QPushButton *m_undo;
    QTimer m_timer;
};
