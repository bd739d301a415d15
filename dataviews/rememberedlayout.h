#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

// Something the user arranges in a widget (a list's columns, a splitter's
// sizes), kept between runs for the user and the edition (usersettings) under
// the names of the widget and of its window. It is read back when the widget
// is first shown, once whatever builds it has finished, and stored whenever
// the user ends a change. A stored value that does not fit the widget as it
// is now (a damaged file, a value of another kind, a list of another shape)
// is ignored: the widget keeps what it was built with.
class RememberedLayout : public QObject
{
    Q_OBJECT
public:
    RememberedLayout(QWidget *widget, const QString &group);

    // "<group>/<window's name>/<widget's name>"; empty for a widget without a
    // name, which is not remembered.
    QString key() const;

protected:
    // The layout as text, and the way back; restore() changes nothing and
    // returns false for a text that does not fit.
    virtual QString state() const = 0;
    virtual bool restore(const QString &state) = 0;
    // Stores the layout if it changed since it was read or last stored.
    void save();
    // Runs once, at the first showing, after the layout was read back.
    virtual void afterRead() {}

    // Watches a mouse button going down on `source` and coming up: a drag
    // there (a column's edge, a splitter's handle) ends when it is let go.
    void watchButton(QObject *source);
    virtual void buttonPressed() {}
    // After `source` has handled the release, which may change the layout a last time.
    virtual void buttonReleased() { save(); }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void read();

    QWidget *m_widget;
    QList<const QObject *> m_watched;
    QString m_group;
    bool m_read = false;
    QString m_saved;
};
