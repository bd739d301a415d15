/*
 * Paints the ribbon's pictures with QPainter calls instead of loading image files. icon() wraps a
 * glyph and its label in a GlyphIconEngine; when Qt asks that engine for a picture, pixmap()
 * scales a painter to the 48-unit grid, lets draw() paint the glyph, and keeps the result for the
 * next request. draw() composes its glyphs from the small helpers at the top. Apart from pen() and
 * narrowedText(), the helpers leave their pen, brush or font set on the painter, so the order of
 * calls within a glyph matters.
 */
#include "app/ribbonicons.h"

#include <QFontMetricsF>
#include <QIconEngine>
#include <QLinearGradient>
#include <cmath>
#include <QPainter>
#include <QPixmap>

namespace ribbonicons {
namespace {

// Side of the design grid. The coordinates in draw() are written against it, and pixmap() divides
// by it, so changing it alone would rescale the glyphs.
constexpr int S = 48;

void sheet(QPainter &p, const QRectF &r, const QColor &fill = QColor(250, 250, 250))
{
    // The folded corner is 28% of the width: a sheet 30 wide loses 8.4 units at the top right.
    const qreal fold = r.width() * 0.28;
    const QPointF foldTop(r.right() - fold, r.top()), foldSide(r.right(), r.top() + fold);
    p.setPen(QPen(QColor(90, 100, 115), 1.2));
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({r.topLeft(), foldTop, foldSide, r.bottomRight(), r.bottomLeft()}));
    p.setBrush(QColor(215, 220, 228));
    // The flap is the triangle between the two ends of the cut and the point where they meet
    // inside the sheet.
    p.drawPolygon(QPolygonF({foldTop, QPointF(foldTop.x(), foldSide.y()), foldSide}));
}

void lines(QPainter &p, const QRectF &r, int n)
{
    p.setPen(QPen(QColor(150, 160, 175), 1.5));
    for (int i = 0; i < n; ++i) {
        // Dividing by n + 1 leaves a gap above the first line and below the last: four lines in a
        // height of 22 from y = 18 fall at 22.4, 26.8, 31.2 and 35.6.
        const qreal y = r.top() + (i + 1) * r.height() / (n + 1);
        // Odd-numbered lines stop 6 units short, giving the ragged edge of a paragraph.
        p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (i % 2) * 6, y));
    }
}

void pen(QPainter &p, QPointF tip, qreal len = 22)
{
    // The pen is drawn lying along the x axis with its tip at the origin, then turned to point up
    // and to the right. Restoring the painter afterwards keeps the shift and rotation off later
    // shapes.
    p.save();
    p.translate(tip);
    p.rotate(-45);
    p.setPen(QPen(QColor(60, 40, 20), 1));
    p.setBrush(QColor(240, 190, 40));
    p.drawRect(QRectF(4, -2.5, len, 5));
    p.setBrush(QColor(230, 200, 160));
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(4, -2.5), QPointF(4, 2.5)}));
    p.restore();
}

void person(QPainter &p, QPointF c, qreal s, const QColor &color)
{
    // c is the point between head and shoulders, not the middle of the head. With s = 26 and c.y =
    // 24 the head spans y 11 to 22.44 and the body 24 to 37. The painter is left without a pen.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(c.x() - s * 0.22, c.y() - s * 0.5, s * 0.44, s * 0.44));
    p.drawRoundedRect(QRectF(c.x() - s * 0.38, c.y(), s * 0.76, s * 0.5), s * 0.2, s * 0.2);
}

void folder(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(QPen(c.darker(150), 1.2));
    // The tab goes first because the body, starting 18% down, covers the lower part of the tab's
    // 30% height and joins the two.
    p.setBrush(c.darker(110));
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * 0.45, r.height() * 0.3), 2, 2);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, c.lighter(120));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.18, r.width(), r.height() * 0.82), 3, 3);
}

void globe(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(QPen(c.darker(160), 1.5));
    // The gradient's centre sits 6 units up and left of the middle, which puts the highlight there
    // and makes the disc look round.
    QRadialGradient g(r.center() - QPointF(6, 6), r.width() * 0.7);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.drawEllipse(r);
    // Without clearing the brush, the narrow ellipse that serves as a meridian would be filled and
    // cover the shading.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(r.center().x() - r.width() * 0.2, r.top(), r.width() * 0.4, r.height()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

// A rectangle, rounded by `radius`, outlined in `line` and filled with `fill`;
// the outline stays the pen for what follows.
void outlined(QPainter &p, const QColor &line, const QColor &fill, const QRectF &r, qreal radius, qreal width = 1.2)
{
    p.setPen(QPen(line, width));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

// The same in the current pen.
void filled(QPainter &p, const QColor &fill, const QRectF &r, qreal radius = 0)
{
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

void labelText(QPainter &p, const QRectF &r, const QString &text, int px, const QColor &c)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setBold(true);
    // A pixel size is in grid units here, so the text shrinks and grows with the painter's scale
    // like the shapes around it.
    f.setPixelSize(px);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// A sheet with a word written across it.
void labelledSheet(QPainter &p, const QString &text, int px, const QColor &c)
{
    sheet(p, QRectF(8, 4, 30, 40));
    labelText(p, QRectF(8, 8, 30, 32), text, px, c);
}

// Text of one height whatever its letters, narrowed where it would overrun
// the rectangle's width (whichever font stands in for Tahoma).
void narrowedText(QPainter &p, const QRectF &r, const QString &text, int px, const QColor &c)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setBold(true);
    f.setPixelSize(px);
    const qreal width = QFontMetricsF(f).horizontalAdvance(text);
    p.save();
    // Squeezes horizontally about the rectangle's centre: text 35 wide in a width of 28 is scaled
    // by 0.8. The two translations keep the centre in place; scaling alone would pull the text
    // towards x = 0.
    if (width > r.width()) {
        p.translate(r.center().x(), 0);
        p.scale(r.width() / width, 1);
        p.translate(-r.center().x(), 0);
    }
    p.setFont(f);
    p.setPen(c);
    // The rectangle is twice the measured width, so the text has room to centre; the scale above
    // is what fits it into r.
    p.drawText(QRectF(r.center().x() - width, r.top(), 2 * width, r.height()), Qt::AlignCenter, text);
    p.restore();
}

} // namespace

namespace {

// Paints a glyph on a 48x48 design grid.
void draw(QPainter &p, Glyph glyph, const QString &label)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Shapes are painted back to front, so swapping calls within a case changes what covers what.
    switch (glyph) {
    case Glyph::People:
        person(p, QPointF(17, 24), 26, QColor(70, 110, 170));
        person(p, QPointF(31, 26), 26, QColor(50, 140, 90));
        break;
    case Glyph::Secretary:
        person(p, QPointF(24, 22), 30, QColor(170, 80, 120));
        break;
    case Glyph::Folder:
        folder(p, QRectF(5, 9, 38, 30), QColor(235, 190, 80));
        person(p, QPointF(24, 26), 16, QColor(90, 90, 110));
        break;
    case Glyph::Documents:
        sheet(p, QRectF(14, 4, 26, 34));
        sheet(p, QRectF(8, 10, 26, 34));
        lines(p, QRectF(12, 18, 16, 22), 4);
        break;
    case Glyph::Search:
        sheet(p, QRectF(6, 4, 26, 34));
        lines(p, QRectF(10, 12, 16, 20), 4);
        p.setPen(QPen(QColor(50, 60, 80), 3.5));
        // The lens is partly transparent (alpha 170), so the lines of the sheet show through it.
        // The handle then starts at the rim, since the circle's lower right edge is near (33.7,
        // 33.7).
        p.setBrush(QColor(200, 225, 255, 170));
        p.drawEllipse(QRectF(20, 20, 16, 16));
        p.drawLine(QPointF(34, 34), QPointF(44, 44));
        break;
    case Glyph::MyDocuments:
        folder(p, QRectF(4, 8, 40, 32), QColor(235, 190, 80));
        sheet(p, QRectF(14, 16, 18, 20));
        break;
    case Glyph::DeclarationSheet:
        sheet(p, QRectF(7, 3, 32, 42));
        // Only this glyph reads the label; without one the sheet gets plain lines.
        if (label.isEmpty())
            lines(p, QRectF(11, 10, 22, 28), 5);
        else
            // Above the pen, across the sheet's width.
            narrowedText(p, QRectF(9, 12, 28, 19), label, 15, QColor(170, 20, 30));
        pen(p, QPointF(30, 42));
        break;
    case Glyph::Help:
        globe(p, QRectF(6, 6, 36, 36), QColor(60, 130, 210));
        labelText(p, QRectF(6, 6, 36, 36), QStringLiteral("?"), 24, Qt::white);
        break;
    case Glyph::Car: {
        p.setPen(QPen(QColor(40, 40, 50), 1.2));
        QLinearGradient g(0, 14, 0, 34);
        g.setColorAt(0, QColor(210, 50, 50));
        g.setColorAt(1, QColor(140, 20, 20));
        p.setBrush(g);
        p.drawPolygon(QPolygonF({QPointF(4, 32), QPointF(6, 24), QPointF(14, 22), QPointF(19, 14),
                                 QPointF(33, 14), QPointF(39, 22), QPointF(44, 24), QPointF(44, 32)}));
        p.setBrush(QColor(190, 225, 250));
        p.drawRect(QRectF(20, 16, 11, 6));
        // The wheels come last because they overlap the body, which ends at y = 32 while they span
        // 28 to 38.
        p.setBrush(QColor(30, 30, 35));
        p.drawEllipse(QRectF(9, 28, 10, 10));
        p.drawEllipse(QRectF(31, 28, 10, 10));
        break;
    }
    case Glyph::Translator:
        outlined(p, QColor(40, 90, 160), QColor(70, 130, 210), QRectF(4, 6, 26, 20), 4);
        filled(p, QColor(230, 120, 40), QRectF(18, 22, 26, 20), 4);
        // Both boxes are in place before the letters, because the second box covers a corner of
        // the first.
        labelText(p, QRectF(4, 6, 26, 20), QStringLiteral("A"), 14, Qt::white);
        labelText(p, QRectF(18, 22, 26, 20), QStringLiteral("Ż"), 14, Qt::white);
        break;
    case Glyph::Maps:
        p.setPen(QPen(QColor(60, 110, 60), 1.2));
        p.setBrush(QColor(200, 230, 180));
        p.drawPolygon(QPolygonF({QPointF(4, 10), QPointF(17, 6), QPointF(31, 10), QPointF(44, 6),
                                 QPointF(44, 40), QPointF(31, 44), QPointF(17, 40), QPointF(4, 44)}));
        p.setBrush(QColor(210, 40, 40));
        p.drawEllipse(QRectF(20, 14, 10, 10));
        p.drawPolygon(QPolygonF({QPointF(21, 21), QPointF(29, 21), QPointF(25, 32)}));
        break;
    case Glyph::LegalActs:
        outlined(p, QColor(90, 40, 20), QColor(150, 60, 30), QRectF(8, 6, 30, 36), 3);
        filled(p, QColor(245, 235, 210), QRectF(36, 8, 4, 32));
        labelText(p, QRectF(8, 6, 30, 36), QStringLiteral("§"), 22, QColor(240, 210, 120));
        break;
    case Glyph::News:
        sheet(p, QRectF(6, 6, 36, 36), QColor(245, 245, 240));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 80, 90));
        p.drawRect(QRectF(10, 12, 20, 5));
        lines(p, QRectF(10, 18, 26, 20), 4);
        break;
    case Glyph::Portal:
        globe(p, QRectF(6, 6, 36, 36), QColor(40, 160, 120));
        break;
    case Glyph::Notepad:
        sheet(p, QRectF(8, 6, 30, 38), QColor(255, 250, 200));
        lines(p, QRectF(12, 12, 22, 28), 5);
        pen(p, QPointF(24, 38));
        break;
    case Glyph::Calendar:
        outlined(p, QColor(70, 70, 80), Qt::white, QRectF(6, 8, 36, 34), 3);
        filled(p, QColor(200, 40, 40), QRectF(6, 8, 36, 9));
        // The text rectangle starts at 17, where the red band ends, so the number is centred in
        // the white part only.
        labelText(p, QRectF(6, 17, 36, 25), QStringLiteral("15"), 15, QColor(40, 40, 50));
        break;
    case Glyph::Calculator:
        outlined(p, QColor(40, 40, 50), QColor(70, 75, 90), QRectF(10, 4, 28, 40), 4);
        filled(p, QColor(180, 220, 170), QRectF(14, 8, 20, 9));
        p.setBrush(QColor(220, 220, 225));
        // Keys are 5 wide at a pitch of 7, leaving gaps of 2; the last one ends at x = 33, y = 40,
        // inside the case.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(14 + c * 7, 21 + r * 7, 5, 5));
        break;
    case Glyph::IdCard:
        outlined(p, QColor(60, 80, 120), QColor(220, 232, 250), QRectF(4, 10, 40, 28), 4);
        person(p, QPointF(15, 25), 14, QColor(70, 110, 170));
        lines(p, QRectF(24, 14, 16, 18), 3);
        break;
    case Glyph::Estimates:
        labelledSheet(p, QStringLiteral("zł"), 14, QColor(30, 120, 60));
        break;
    case Glyph::Costs:
        sheet(p, QRectF(8, 4, 30, 40));
        p.setPen(QPen(QColor(150, 160, 175), 1));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(12, 12 + i * 6), QPointF(34, 12 + i * 6));
        p.drawLine(QPointF(24, 10), QPointF(24, 38));
        break;
    case Glyph::Update: {
        p.setPen(QPen(QColor(30, 130, 60), 5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // QPainter counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // This runs from 30 to 310 degrees, leaving an 80-degree gap on the right near the
        // arrowhead.
        p.drawArc(QRectF(9, 9, 30, 30), 30 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 130, 60));
        p.drawPolygon(QPolygonF({QPointF(30, 4), QPointF(42, 14), QPointF(28, 18)}));
        break;
    }
    case Glyph::Codes:
        labelledSheet(p, QStringLiteral("CPV"), 10, QColor(40, 70, 150));
        break;
    case Glyph::Auction:
        p.setPen(QPen(QColor(90, 60, 30), 1.2));
        p.setBrush(QColor(160, 110, 60));
        // The tilt applies to the head and handle only; the block below is drawn after restore()
        // so that it stays level.
        p.save();
        p.translate(22, 20);
        p.rotate(-35);
        p.drawRoundedRect(QRectF(-12, -6, 24, 12), 3, 3);
        p.drawRect(QRectF(-2, 6, 4, 20));
        p.restore();
        p.setBrush(QColor(120, 90, 60));
        p.drawRect(QRectF(24, 38, 20, 5));
        break;
    case Glyph::Europe:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 51, 153));
        p.drawRect(QRectF(4, 10, 40, 28));
        p.setBrush(QColor(255, 204, 0));
        for (int i = 0; i < 12; ++i) {
            // Twelve dots, 30 degrees apart, on a circle of radius 9 about the centre: i = 0 lands
            // at (33, 24) and i = 3 at (24, 33).
            const qreal a = i * 3.14159265 / 6;
            p.drawEllipse(QPointF(24 + 9 * std::cos(a), 24 + 9 * std::sin(a)), 1.6, 1.6);
        }
        break;
    case Glyph::Poland:
        outlined(p, QColor(120, 120, 120), Qt::white, QRectF(4, 10, 40, 14), 0, 1);
        filled(p, QColor(220, 20, 60), QRectF(4, 24, 40, 14));
        break;
    }
}

// Draws the picture only when a button is first painted: most ribbon pages
// are never shown in an edition, and start-up need not pay for their pictures.
class GlyphIconEngine : public QIconEngine
{
public:
    GlyphIconEngine(Glyph glyph, QString label) : m_glyph(glyph), m_label(std::move(label)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Goes through pixmap() so that repeated paints reuse the cached picture.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // Only the disabled mode has its own picture; the other modes share the normal one, and
        // on/off state makes no difference.
        QPixmap &cached = mode == QIcon::Disabled ? m_disabled : m_normal;
        // One size is kept per picture, so a request for another size redraws and replaces it. A
        // null pixmap measures 0 by 0, hence the first request for a real size draws.
        if (cached.size() != size) {
            QPixmap pm(size);
            // A new QPixmap has undefined contents, so it must be cleared before the glyph is
            // painted over it.
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            // The cast to qreal matters: 40 / 48 in integers would be 0, not 0.83. Width and
            // height scale separately.
            p.scale(size.width() / qreal(S), size.height() / qreal(S));
            if (mode == QIcon::Disabled)
                p.setOpacity(0.4);
            draw(p, m_glyph, m_label);
            // Painting must be finished before the pixmap is shared with the cache.
            p.end();
            cached = pm;
        }
        return cached;
    }

    // The copy starts with empty caches and draws again when first asked.
    QIconEngine *clone() const override { return new GlyphIconEngine(m_glyph, m_label); }

private:
    Glyph m_glyph;
    QString m_label;
    QPixmap m_normal;
    QPixmap m_disabled;
};

} // namespace

QIcon icon(Glyph glyph, const QString &label)
{
    // QIcon takes ownership of the engine. Nothing is painted yet.
    return QIcon(new GlyphIconEngine(glyph, label));
}

}
