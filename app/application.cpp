/*
 * Turns an exception thrown while Qt delivers an event into a counted error box, so that the event
 * loop keeps running.
 */
#include "app/application.h"

#include "data/dataerror.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("biuro"));
}

void showError(const QString &message)
{
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Błąd"), message);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DataError &e) {
        ++m_uncaughtErrors;
        showError(e.message());
    } catch (const std::exception &e) {
        ++m_uncaughtErrors;
        showError(QString::fromLocal8Bit(e.what()));
    }
    // Reached only after a catch; false tells Qt the event was not handled.
    return false;
}

void Application::loadPolish()
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Either file may be absent: a translator that loads stays installed and owned by the
    // application object, one that fails is deleted at once.
    for (const char *name : {"qtbase_pl", "qt_pl"}) {
        auto *t = new QTranslator(this);
        if (t->load(QString::fromLatin1(name), dir))
            installTranslator(t);
        else
            delete t;
    }
}
