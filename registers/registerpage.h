#pragma once

#include "dataviews/datasetmodel.h"
#include "registers/commandbuttons.h"

#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class DataSource;
class Dataset;
class DBGrid;
class QFrame;
class Tfdb;

// What the registers' content pages share: the register's list, read-only,
// over a bar of its commands ("Dodaj", "Edytuj", "Usuń" from the left,
// "Drukuj" at the right end), and the commands' common steps.
class RegisterPage : public QWidget
{
    Q_OBJECT
protected:
    // `records` is the register's dataset; `emptyMessage` answers a command
    // that needs a current record on an empty list.
    RegisterPage(Tfdb &fdb, Dataset &records, const QString &emptyMessage, QWidget *parent);

    // Columns of a list: the column and its title (UTF-8; empty for the
    // name the file declares).
    using Columns = std::vector<std::pair<const char *, const char *>>;
    // The list, bound to `source`, under its name.
    DBGrid *makeList(DataSource &source, const char *name, const QString &accessibleName, const Columns &columns);
    static QList<DatasetModel::Column> columnsOf(const Columns &columns);

    // A command button: its caption (UTF-8), its name and the page's handler.
    template <typename Page>
    struct Command
    {
        const char *caption = nullptr;
        const char *name = nullptr;
        void (Page::*handler)() = nullptr;
    };
    // The list with `beside` (when given) at its right, the bar of the
    // commands below both, `print` (when given) at its right end; returns the bar.
    template <typename Page>
    QFrame *layOut(DBGrid *list, std::initializer_list<Command<Page>> commands, const Command<Page> &print = {},
                   QWidget *beside = nullptr)
    {
        std::vector<QWidget *> buttons;
        for (const Command<Page> &c : commands)
            buttons.push_back(button(c));
        return layOut(list, buttons, print.name ? button(print) : nullptr, beside);
    }
    template <typename Page>
    QPushButton *button(const Command<Page> &c)
    {
        return commandbuttons::make(QString::fromUtf8(c.caption), QLatin1String(c.name), static_cast<Page *>(this),
                                    c.handler, this);
    }

    // A command's body under the error box.
    void run(const std::function<void()> &command);
    // The same, for a command on the current record: a list that has rows
    // always has a current one, so only an empty list is answered (with the
    // page's message, or silently).
    enum class WhenEmpty { Say, DoNothing };
    void onCurrentRecord(const std::function<void()> &command, WhenEmpty whenEmpty = WhenEmpty::Say);
    // "Usuń" of a register whose records go alone: the current record leaves
    // the file at once, without a question.
    void deleteCurrentRecord(WhenEmpty whenEmpty = WhenEmpty::Say);
    // Inserts a record numbered by the key counter; the counter moves only at "Ok".
    void insertNumbered();
    void printList(const QString &title);

    Tfdb &m_fdb;
    Dataset &m_records;
    DBGrid *m_list = nullptr;

private:
    QFrame *layOut(DBGrid *list, const std::vector<QWidget *> &commands, QWidget *print, QWidget *beside);

    QString m_emptyMessage;
};
