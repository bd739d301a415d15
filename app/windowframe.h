#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;
class QWindow;

// What the window system's frame would do for the frameless main window:
// a border to resize it from (its edges and corners, through the window
// system's own resize request), moving it by its caption (the system's move
// request), and the maximised <-> restored toggle. The restored place is
// remembered per user between runs (usersettings), and the window keeps its
// state when Qt makes its native window again (as it does when the first web
// view needs another kind of surface).
class WindowFrame : public QObject
{
    Q_OBJECT
public:
    // Width of the border the restored window is resized from; a maximised
    // window has none.
    static constexpr int border = 4;
    // The settings key of the restored place.
    static const char *const settingsKey;

    explicit WindowFrame(QWidget &window);

    // Maximised <-> the restored place.
    void toggleMaximised();
    // A drag on the caption: the window system moves the window.
    void startMove();
    // Where restoring puts the window now.
    QRect restoredGeometry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool windowEvent(QEvent *event);
    bool mouseEvent(QEvent *event);
    void stateChanged(Qt::WindowStates old);
    void watchHandle();
    bool isRestored() const;

    QWidget &m_window;
    QPointer<QWindow> m_handle; // the native window whose mouse events are watched
    QRect m_restored;              // the restored place taken this run
    Qt::WindowStates m_stateBeforeRemake;
    bool m_remaking = false;
    bool m_toggling = false;
    bool m_resizeCursor = false;
};
