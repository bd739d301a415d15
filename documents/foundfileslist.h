#pragma once

#include "documents/contentindex/contentsearch.h"

#include <QTreeWidget>

// The results of a search in the downloaded files' text: name, folder, date
// and the line around the phrase with the phrase marked. A double-click or
// Enter asks for the file to be opened.
class FoundFilesList : public QTreeWidget
{
    Q_OBJECT
public:
    enum Role { PathRole = Qt::UserRole + 1, MarkStartRole, MarkLengthRole };

    FoundFilesList(const QString &downloadFolder, QWidget *parent = nullptr);

    void show(const contentsearch::Result &result);
    // The absolute path of the selected file, empty when none.
    QString selectedPath() const;
    // What a hit found by name only says about the file's text.
    static QString noteFor(const contentsearch::Hit &hit);

signals:
    void openRequested(const QString &path);
    void selectedPathChanged(const QString &path);

private:
    void requestOpen();

    QString m_root;
    QString m_reported;
};
