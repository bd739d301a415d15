#pragma once

#include <QObject>
#include <QPointer>

class QApplication;
class QFocusFrame;
class QWidget;

// Shows where the keyboard focus is: once the user moves it with Tab, a ring
// in the theme's focus colour is drawn round the focused list, tree, button,
// tab row or switch, in every window. Text fields show their own caret and
// frame and get none. A click that moves the focus puts the ring away until
// the next Tab, as desktop programs do.
class FocusRing : public QObject
{
    Q_OBJECT
public:
    // Watches the focus of every window of `app` from now on.
    static void install(QApplication &app);

    // The widget the ring is drawn round, or null while none is.
    static QWidget *ringed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QObject *parent);
    static bool wantsRing(const QWidget *w);
    void ring(QWidget *target);
    void unring();

    bool m_keyboard = false;    // the focus was last moved from the keyboard
    QPointer<QWidget> m_target;
    QPointer<QFocusFrame> m_frame; // a child of the target, so it dies with it
    static FocusRing *s_ring;
};
