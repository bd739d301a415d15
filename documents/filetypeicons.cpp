/*
 * Sorts file names into kinds by their extension and draws an icon for each kind in code, without
 * image files. forFile() passes the answer of kindOf() to icon(), which hands out shared icons
 * built on first use. Each icon wraps an engine that draws the requested size through draw() on a
 * 32-unit grid and keeps the result in Qt's pixmap cache. description() gives the Polish label for
 * a kind.
 */
#include "documents/filetypeicons.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>

#include <array>

namespace filetypeicons {
namespace {

constexpr qreal S = 32; // design grid

QColor accent(Kind kind)
{
    switch (kind) {
    case Kind::Pdf: return {200, 38, 38};
    case Kind::WordProcessor: return {38, 92, 180};
    case Kind::Spreadsheet: return {30, 130, 70};
    case Kind::Archive: return {176, 120, 30};
    case Kind::Image: return {128, 64, 160};
    case Kind::Other: break;
    }
    // Reached by Kind::Other. With no default label in the switch, a compiler can warn when a new
    // kind is not handled.
    return {120, 126, 136};
}

const char *badge(Kind kind)
{
    switch (kind) {
    case Kind::Pdf: return "PDF";
    case Kind::WordProcessor: return "DOC";
    case Kind::Spreadsheet: return "XLS";
    case Kind::Archive: return "ZIP";
    case Kind::Image:
    case Kind::Other: break;
    }
    return "";
}

// A sheet with a folded corner, its kind's mark on it and, where there is
// room, a coloured badge naming the kind.
void draw(QPainter &p, Kind kind, qreal pixels)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = accent(kind);
    p.setPen(QPen(QColor(110, 116, 126), 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{QPointF(6, 2), QPointF(20, 2), QPointF(27, 9), QPointF(27, 30), QPointF(6, 30)});
    p.setBrush(QColor(225, 228, 233));
    // The sheet's outline cuts the corner from (20, 2) to (27, 9); this triangle lies just inside
    // that cut and reads as the folded flap.
    p.drawPolygon(QPolygonF{QPointF(20, 2), QPointF(20, 9), QPointF(27, 9)});

    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case Kind::WordProcessor:
    case Kind::Other:
    case Kind::Pdf:
        // Three lines of text, at y = 12, 16 and 20. A badge band begins at y = 20 and is painted
        // later, so it overlaps the last one.
        for (qreal y = 12; y <= 20; y += 4)
            p.drawLine(QPointF(10, y), QPointF(23, y));
        break;
    case Kind::Spreadsheet:
        p.drawRect(QRectF(9, 11, 15, 10));
        p.drawLine(QPointF(9, 16), QPointF(24, 16));
        p.drawLine(QPointF(14, 11), QPointF(14, 21));
        p.drawLine(QPointF(19, 11), QPointF(19, 21));
        break;
    case Kind::Archive:
        // The right-hand strokes sit 2 units below the left-hand ones, which makes them alternate
        // like the teeth of a zip.
        for (qreal y = 4; y <= 20; y += 4) {
            p.drawLine(QPointF(14, y), QPointF(16.5, y));
            p.drawLine(QPointF(16.5, y + 2), QPointF(19, y + 2));
        }
        p.setBrush(colour);
        p.drawRect(QRectF(14, 22, 5, 5));
        break;
    case Kind::Image:
        p.setBrush(QColor(250, 200, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(20, 11), 2.5, 2.5);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF{QPointF(8, 27), QPointF(14, 15), QPointF(19, 22), QPointF(21, 19), QPointF(26, 27)});
        break;
    }

    const QString text = QString::fromLatin1(badge(kind));
    if (text.isEmpty())
        return;
    const QRectF band(2, 20, 22, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(band, 1.5, 1.5);
    // Letters under about three pixels high are noise: small sizes keep the colour only.
    if (pixels < 24)
        return;
    QFont f;
    f.setBold(true);
    // The size is in grid units and scales with the painter: 8 units come out as 6 pixels on a
    // 24-pixel icon and 8 on a 32-pixel one.
    f.setPixelSize(8);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, text);
}

// Draws one kind at whatever size is asked for, so icons are not stretched from a fixed picture.
// The QIcon that receives an engine owns it, and clone() gives Qt a separate one when it needs a
// copy.
class FileTypeIconEngine : public QIconEngine
{
public:
    explicit FileTypeIconEngine(Kind kind) : m_kind(kind) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // The cache key holds kind, width, height and mode, all that the drawing depends on; the state
    // is ignored because on and off look alike. Anything new that changes the drawing must join
    // the key, or an outdated pixmap would be returned.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // Qt's pixmap cache, not a member: the icons live in statics that
        // outlast the application object, and pixmaps must not.
        const QString key = QStringLiteral("filetype/%1/%2x%3/%4")
                                .arg(int(m_kind)).arg(size.width()).arg(size.height()).arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm))
            return pm;
        pm = QPixmap(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // The square drawing is centred in the requested area: for 48 by 32 the side is 32, the
        // shift is 8 to the right and the scale is 1.
        const qreal side = std::min(size.width(), size.height());
        p.translate((size.width() - side) / 2, (size.height() - side) / 2);
        p.scale(side / S, side / S);
        if (mode == QIcon::Disabled)
            p.setOpacity(0.4);
        draw(p, m_kind, side);
        // Painting ends before the pixmap is shared with the cache, because copying one with an
        // active painter forces a deep copy.
        p.end();
        QPixmapCache::insert(key, pm);
        return pm;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new FileTypeIconEngine(m_kind); }

private:
    Kind m_kind;
};

} // namespace

Kind kindOf(const QString &fileName)
{
    // Built once, on the first call. Entries must be lower case, since the extension is lowered
    // before the lookup.
    static const QHash<QString, Kind> byExtension = [] {
        QHash<QString, Kind> h;
        for (const char *e : {"pdf"})
            h.insert(QString::fromLatin1(e), Kind::Pdf);
        for (const char *e : {"doc", "docx", "docm", "dot", "dotx", "odt", "ott", "rtf", "wpd", "wps"})
            h.insert(QString::fromLatin1(e), Kind::WordProcessor);
        for (const char *e : {"xls", "xlsx", "xlsm", "xlt", "xltx", "ods", "ots", "csv"})
            h.insert(QString::fromLatin1(e), Kind::Spreadsheet);
        for (const char *e : {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz", "cab", "arj"})
            h.insert(QString::fromLatin1(e), Kind::Archive);
        for (const char *e : {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff", "webp", "svg", "ico"})
            h.insert(QString::fromLatin1(e), Kind::Image);
        return h;
    }();
    // Only the part after the last dot counts: "Umowa.tar.GZ" is looked up as "gz" and is an
    // archive. A name without a dot, or with an unlisted extension, is Kind::Other.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return Kind::Other;
    return byExtension.value(fileName.mid(dot + 1).toLower(), Kind::Other);
}

QIcon icon(Kind kind)
{
    // The loop turns 0 to 5 into kinds and the lookup below indexes by kind, so the enumerators
    // must have exactly these values. Adding a kind means raising both the array size and the loop
    // bound.
    static const std::array<QIcon, 6> icons = [] {
        std::array<QIcon, 6> a;
        for (int k = 0; k < 6; ++k)
            a[size_t(k)] = QIcon(new FileTypeIconEngine(Kind(k)));
        return a;
    }();
    return icons[size_t(kind)];
}

QIcon forFile(const QString &fileName)
{
    return icon(kindOf(fileName));
}

QString description(Kind kind)
{
    switch (kind) {
    case Kind::Pdf: return QStringLiteral("Dokument PDF");
    case Kind::WordProcessor: return QStringLiteral("Dokument edytora tekstu");
    case Kind::Spreadsheet: return QStringLiteral("Arkusz kalkulacyjny");
    case Kind::Archive: return QStringLiteral("Archiwum");
    case Kind::Image: return QStringLiteral("Obraz");
    case Kind::Other: break;
    }
    return QStringLiteral("Plik");
}

}
