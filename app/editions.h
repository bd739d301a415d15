#pragma once

#include <QList>
#include <QString>

// What an edition (the build's name in `soft`) decides for the window and the data.
struct EditionProfile
{
    bool profiled = false;          // the show handler rewrites the ribbon
    QString caption;                // window caption
    QList<int> visibleTabs;         // ribbon pages whose tabs stay visible
    int activeRibbonPage = 1;
    int startPage = 0;              // content page shown first
    QString mainDatabase;           // file of adConnection1
    QString portalButtonCaption;    // caption of AdvGlowButton29
    QString treeFile;               // category tree file, by bare name
};

namespace editions {

// The nine edition names, compared exactly (case, blanks and dashes count).
QList<QString> names();

// The profile of an edition; any other name gets every default.
EditionProfile profile(const QString &soft);

// The caption of ribbon page 1 in the designed ribbon and in profiled editions.
inline constexpr char designedDocumentsTab[] = "Dokumenty";
inline constexpr char profiledDocumentsTab[] = "Baza dokumentów";
inline constexpr char designedCaption[] = "Merovin XQ";

}
