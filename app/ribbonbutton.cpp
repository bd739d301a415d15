#include "app/ribbonbutton.h"

#include <QApplication>
#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

constexpr int kMinimumWidth = 64;
// Room for two caption lines under the picture within the ribbon's fixed height.
constexpr int kCaptionedIconSize = 40;
constexpr int kPictureOnlyIconSize = 48;
constexpr int kWrapWidth = 96;

// The caption split at the space that makes its wider line narrowest.
QString twoLines(const QString &caption, const QFontMetrics &fm)
{
    QString best = caption;
    int bestWidth = fm.horizontalAdvance(caption);
    for (qsizetype i = caption.indexOf(QLatin1Char(' ')); i > 0; i = caption.indexOf(QLatin1Char(' '), i + 1)) {
        const int width = std::max(fm.horizontalAdvance(caption.left(i)), fm.horizontalAdvance(caption.mid(i + 1)));
        if (width < bestWidth) {
            bestWidth = width;
            best = caption.left(i) + QLatin1Char('\n') + caption.mid(i + 1);
        }
    }
    return best;
}

} // namespace

RibbonButton::RibbonButton(const QString &caption, QWidget *parent) : QToolButton(parent)
{
    setText(caption);
    setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    const int side = caption.isEmpty() ? kPictureOnlyIconSize : kCaptionedIconSize;
    setIconSize(QSize(side, side));
    // The width is the caption's own; only the height follows the ribbon.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

int RibbonButton::wrapWidth() const
{
    return kWrapWidth;
}

QString RibbonButton::displayedCaption() const
{
    const QString caption = text();
    if (fontMetrics().horizontalAdvance(caption) <= wrapWidth())
        return caption;
    return twoLines(caption, fontMetrics());
}

QSize RibbonButton::sizeHint() const
{
    if (m_hint.isValid() && m_hintCaption == text())
        return m_hint;
    // As QToolButton measures itself, but over the caption as drawn.
    ensurePolished();
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    opt.text = displayedCaption();
    const QFontMetrics fm = fontMetrics();
    QSize textSize;
    int gap = 0; // between the picture and the caption
    if (!opt.text.isEmpty()) {
        textSize = fm.size(Qt::TextShowMnemonic, opt.text);
        textSize.setWidth(textSize.width() + 2 * fm.horizontalAdvance(QLatin1Char(' ')));
        gap = 4;
    }
    const int w = std::max(opt.iconSize.width(), textSize.width());
    const int h = opt.iconSize.height() + gap + textSize.height();
    const QSize size = style()->sizeFromContents(QStyle::CT_ToolButton, &opt, QSize(w, h), this);
    m_hint = QSize(std::max(size.width(), kMinimumWidth), size.height());
    m_hintCaption = text();
    return m_hint;
}

QSize RibbonButton::minimumSizeHint() const
{
    return sizeHint();
}

void RibbonButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    opt.text = displayedCaption();
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
}

void RibbonButton::changeEvent(QEvent *event)
{
    // A new caption or font changes the width the button needs.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_hint = QSize();
        updateGeometry();
    }
    QToolButton::changeEvent(event);
}
