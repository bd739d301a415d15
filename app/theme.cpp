#include "app/theme.h"

#include "app/focusring.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QLinearGradient>
#include <QPalette>
#include <QStyleFactory>

namespace theme {

void applySilver(QApplication &app)
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);

    QPalette p;
    p.setColor(QPalette::Window, QColor(226, 229, 234));
    p.setColor(QPalette::WindowText, QColor(25, 30, 40));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(241, 243, 246));
    p.setColor(QPalette::Button, QColor(216, 220, 226));
    p.setColor(QPalette::ButtonText, QColor(25, 30, 40));
    p.setColor(QPalette::Highlight, QColor(96, 130, 182));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Mid, QColor(180, 185, 192));
    app.setPalette(p);

    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    f.setStyleHint(QFont::SansSerif);
    app.setFont(f);
    // No application-wide style sheet: it would make every widget of every
    // dialog go through style-sheet polishing at creation, which dominated start-up.
    FocusRing::install(app);
}

QColor focusColour()
{
    // Orange: seen on the dark caption bar, the light ribbon, white lists and
    // the blue of a selected row alike.
    return QColor(0xf5, 0x8a, 0x07);
}

QBrush ribbonBackground()
{
    QLinearGradient g(0, 0, 0, 1);
    // Coordinates from 0 to 1 are stretched over the painted shape, so the gradient fits any
    // ribbon height.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, QColor(0x4a, 0x4d, 0x52));
    g.setColorAt(1, QColor(0x2e, 0x30, 0x34));
    return g;
}

RibbonLook ribbonLook()
{
    // The ribbon in a dark grey scheme; toolbars as groups with their captions
    // centred underneath. Each part takes only its own rules: every widget that
    // holds a sheet parses it.
    RibbonLook look;
    look.captionBar = QStringLiteral(R"(
#AdvToolBarPager1 #Caption { color: #f0f0f0; font-weight: bold; }
#AdvToolBarPager1 #CaptionBar QToolButton, #AdvToolBarPager1 #CollapseButton { color: #e8e8e8; border: none; font-size: 12px; }
#AdvToolBarPager1 #CaptionBar QToolButton:hover, #AdvToolBarPager1 #CollapseButton:hover { background: #5d6168; }
#AdvToolBarPager1 #CloseButton:hover { background: #c42b1c; }
)");
    // The transparent border reserves the pixel that the hover border later colours, so a tab does
    // not shift under the mouse.
    look.tabs = QStringLiteral(R"(
#AdvToolBarPager1 QTabBar::tab { color: #e0e0e0; background: transparent; padding: 3px 14px; border: 1px solid transparent; }
#AdvToolBarPager1 QTabBar::tab:selected { color: #202020; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f5f7, stop:1 #dfe2e6); border: 1px solid #8a8d92; border-bottom: none; border-top-left-radius: 3px; border-top-right-radius: 3px; }
#AdvToolBarPager1 QTabBar::tab:hover:!selected { color: #ffffff; border: 1px solid #6b6f75; }
)");
    look.pagesFrame = QStringLiteral(R"(
#RibbonPagesFrame { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eef0f3, stop:1 #d3d7dd); border: 1px solid #8a8d92; border-radius: 3px; }
)");
    // Toolbars and captions are matched by property, which must be set before the widget is
    // polished; a later change needs a repolish.
    look.page = QStringLiteral(R"(
QFrame[ribbonToolbar="true"] { border-right: 1px solid #b4b9c1; background: transparent; }
QLabel[ribbonCaption="true"] { color: #3a3f47; padding-bottom: 1px; }
#RibbonPages QToolButton { color: #1c2430; border: 1px solid transparent; border-radius: 3px; padding: 2px; }
#RibbonPages QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff6d6, stop:1 #ffd97a); border: 1px solid #d9b45a; }
#RibbonPages QToolButton:pressed { background: #f9c24f; }
)");
    return look;
}

}
