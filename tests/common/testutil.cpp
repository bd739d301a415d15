/*
 * Simulates typing and answers modal windows that would otherwise block a test. A modal's exec()
 * runs its own event loop, so the answer is given from a timer armed beforehand, which polls
 * inside that loop.
 */
#include "tests/common/testutil.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace testutil {

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void onNextModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    auto *timer = new QTimer(qApp);
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, action, elapsed, timeoutMs] {
        *elapsed += 20;
        QWidget *modal = QApplication::activeModalWidget();
        // Polling stops before the action runs, because the action may start another event loop in
        // which the timer would fire again.
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void acceptNextMessageBox(QString *text, int timeoutMs)
{
    onNextModal([text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // Another kind of modal is closed so the test does not hang, and `text` stays untouched.
        if (!box) {
            modal->close();
            return;
        }
        if (text)
            *text = box->text();
        box->accept();
    }, timeoutMs);
}

QByteArray unreadableSettingsBytes()
{
    // Sized from the array: the NUL inside would end a plain string.
    static const char bytes[] = "\xff\xfe\0[[[=\n\x01\x02]]";
    return QByteArray(bytes, sizeof bytes - 1);
}

}
