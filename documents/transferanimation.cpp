/*
 * Draws a globe and a sheet, with a timer advancing the frame counter from which the paint handler
 * works out where the moving pages stand.
 */
#include "documents/transferanimation.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int Frames = 24;
}

TransferAnimation::TransferAnimation(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(sizeHint().height());
    m_timer.setInterval(60);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % Frames;
        update();
    });
}

void TransferAnimation::start()
{
    m_timer.start();
}

void TransferAnimation::stop()
{
    m_timer.stop();
    m_frame = 0;
    // The repaint is what removes the pages: paintEvent leaves them out once the timer is
    // inactive.
    update();
}

void TransferAnimation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = height();
    const QRectF globe(4, 4, h - 8, h - 8);
    const QRectF sheet(width() - h + 8, 4, (h - 8) * 0.75, h - 8);

    p.setPen(QPen(palette().color(QPalette::Mid), 1.5));
    p.setBrush(palette().color(QPalette::Base));
    p.drawEllipse(globe);
    p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    p.drawEllipse(globe.adjusted(globe.width() * 0.3, 0, -globe.width() * 0.3, 0));
    p.drawRect(sheet);

    if (!m_timer.isActive())
        return;
    // Three small pages moving from the globe to the sheet.
    const qreal from = globe.right() + 6, to = sheet.left() - 10;
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Highlight));
    for (int i = 0; i < 3; ++i) {
        // The three pages sit a third of the way apart and wrap from the sheet back to the globe.
        // At frame 20, t is 20/24 = 0.83, 28/24 wrapped to 0.17, and 36/24 wrapped to 0.5.
        const qreal t = std::fmod((m_frame + i * Frames / 3.0) / Frames, 1.0);
        p.drawRect(QRectF(from + (to - from) * t, h / 2.0 - 5, 8, 10));
    }
}
