#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;

namespace testutil {

// Types text into a widget one character at a time; QTest::keyClicks aborts on
// letters outside Latin-1 such as ł or ź.
void typeText(QWidget *widget, const QString &text);

// Runs `action` on the next modal window that appears (dialog or message box),
// polling from a timer. Use before the call that opens it.
void onNextModal(std::function<void(QWidget *modal)> action, int timeoutMs = 5000);

// Presses the OK button of the next message box and records its text.
void acceptNextMessageBox(QString *text = nullptr, int timeoutMs = 5000);

// Bytes no settings reader can parse: a byte-order mark of another encoding,
// a NUL and an unclosed group.
QByteArray unreadableSettingsBytes();

// Finds a child by objectName or fails the test (QVERIFY semantics via abort message).
template <typename T>
T *child(QObject *parent, const QString &name);

}

#include <QObject>
#include <QtTest>

template <typename T>
T *testutil::child(QObject *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        qFatal("child %s not found", qPrintable(name));
    return w;
}
