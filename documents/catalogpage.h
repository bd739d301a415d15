#pragma once

#include <QWidget>
#include <functional>

class Tfdb;
class WebCopy;
class Desktop;
class DBGrid;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeView;
class CategoryTreeModel;
class SlideSwitch;

// Content page 0 (TabSheet1): category tree, documents grid, text-size bar.
class CatalogPage : public QWidget
{
    Q_OBJECT
public:
    // windowCaption gives the caption the base path on the server is chosen by.
    CatalogPage(Tfdb &fdb, WebCopy &webCopy, Desktop &desktop, const QString &appDir,
                const QString &documentServer, std::function<QString()> windowCaption,
                QWidget *parent = nullptr);

    // Loads the category tree from `fileName` (a bare name is looked up in the
    // current directory); a missing file leaves the tree as it is.
    void loadCategoryTree(const QString &fileName);
    void setTextSize(int points); // the tree's and the list's

    QFrame *Panel8 = nullptr;
    QTreeView *TreeView2 = nullptr;
    CategoryTreeModel *categories = nullptr; // the model behind TreeView2
    QSplitter *Splitter1 = nullptr;
    QFrame *Panel9 = nullptr;
    DBGrid *DBGrid2 = nullptr;
    // One line above the list while it shows a search that read Polish letters as plain ones.
    QLabel *LabelPolishLetters = nullptr;
    QFrame *Panel10 = nullptr;
    QLabel *Label2 = nullptr;
    SlideSwitch *AdvSmoothSlider2 = nullptr;
    QPushButton *AdvGlowButton7 = nullptr;
    // A second copy of the bar that is never shown; its controls run the same commands.
    QFrame *Panel5 = nullptr;
    SlideSwitch *AdvSmoothSlider1 = nullptr;
    QPushButton *AdvGlowButton2 = nullptr;

public slots:
    void TreeView2Click();
    void AdvGlowButton2Click();
    void AdvSmoothSlider1Click();
    void DBGrid2DblClick();

private:
    void buildTreeColumn();
    void buildGridColumn();
    void updatePolishLettersNote();
    QFrame *buildSizeBar(const QString &panelName, const QString &sliderName,
                         const QString &buttonName, SlideSwitch **slider, QPushButton **button);

    Tfdb &m_fdb;
    WebCopy &m_webCopy;
    Desktop &m_desktop;
    QString m_appDir;
    QString m_documentServer;
    std::function<QString()> m_windowCaption;
};
