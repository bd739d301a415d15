/*
 * Maps an edition name to the settings the window and the data start with. profile() compares the
 * name with fixed literals and fills an EditionProfile through one of two builders: designed()
 * keeps all the tabs and a fixed caption, profiled() limits the tabs and uses the edition name as
 * the caption. No result is stored, so a call builds a fresh value. A new edition needs its name
 * both in names() and in a branch of profile(), spelled identically.
 */
#include "app/editions.h"

namespace editions {
namespace {

const QList<int> kAllTabs = {1, 2, 3, 4, 5, 6, 7, 8};

EditionProfile designed(const QString &mainDb, const QString &button, int startPage)
{
    EditionProfile p;
    p.profiled = false;
    p.caption = QString::fromUtf8(designedCaption);
    p.visibleTabs = kAllTabs;
    p.activeRibbonPage = 1;
    p.startPage = startPage;
    p.mainDatabase = mainDb;
    p.portalButtonCaption = button;
    p.treeFile = QStringLiteral("tree.txt");
    return p;
}

// In each call below, active is the first of the listed tabs, so the ribbon opens on a page whose
// tab is visible.
EditionProfile profiled(const QString &soft, QList<int> tabs, int active, int startPage,
                        const QString &mainDb, const QString &tree)
{
    EditionProfile p;
    p.profiled = true;
    p.caption = soft;
    p.visibleTabs = std::move(tabs);
    p.activeRibbonPage = active;
    p.startPage = startPage;
    p.mainDatabase = mainDb;
    p.portalButtonCaption = QStringLiteral("Vuvuza derizoriv");
    p.treeFile = tree;
    return p;
}

} // namespace

QList<QString> names()
{
    return {QStringLiteral("Merovin XQ"),
            QStringLiteral("Tarkel XQ"),
            QStringLiteral("SELDAR 2015"),
            QStringLiteral("SELDAR 2015 - CENTRUM DOKUMENTACJI"),
            QStringLiteral("SELDAR 2015 - DEDORADIZ"),
            QStringLiteral("SELDAR 2015-DEKLARACJE"),
            QStringLiteral("SELDAR 2015 - TRANSPORT"),
            QStringLiteral("SELDAR 2015 - WYCENY I KOSZTORYSY"),
            QStringLiteral("SELDAR 2015 - DODATKI")};
}

EditionProfile profile(const QString &soft)
{
    const QString merovin = QStringLiteral("merovin.db");
    const QString tree = QStringLiteral("tree.txt");
    if (soft == QLatin1String("Merovin XQ"))
        return designed(merovin, QStringLiteral("Vuvuza derizoriv"), 0);
    if (soft == QLatin1String("Tarkel XQ"))
        return designed(QStringLiteral("rolnik.db"), QStringLiteral("Z-erozi RO"), 0);
    if (soft == QLatin1String("SELDAR 2015"))
        return designed(merovin, QStringLiteral("Vuvuza derizoriv"), 8);
    if (soft == QLatin1String("SELDAR 2015 - CENTRUM DOKUMENTACJI"))
        return profiled(soft, {1, 5}, 1, 0, merovin, tree);
    if (soft == QLatin1String("SELDAR 2015 - DEDORADIZ"))
        return profiled(soft, {1, 5}, 1, 0, QStringLiteral("dedoradiz.db"), QStringLiteral("tree2.txt"));
    // This name has no blanks around its dash, and the comparison is exact.
    if (soft == QLatin1String("SELDAR 2015-DEKLARACJE"))
        return profiled(soft, {2, 5}, 2, 4, merovin, tree);
    // Tabs 3 and 5 stay visible, ribbon page 3 is active and content page 7 opens first.
    if (soft == QLatin1String("SELDAR 2015 - TRANSPORT"))
        return profiled(soft, {3, 5}, 3, 7, merovin, tree);
    if (soft == QLatin1String("SELDAR 2015 - WYCENY I KOSZTORYSY"))
        return profiled(soft, {6, 8}, 6, 8, merovin, tree);
    if (soft == QLatin1String("SELDAR 2015 - DODATKI"))
        return profiled(soft, {7, 8}, 7, 8, merovin, tree);
    // An unknown name gets the same profile as Merovin XQ: all eight tabs and start page 0.
    return designed(merovin, QStringLiteral("Vuvuza derizoriv"), 0);
}

}
