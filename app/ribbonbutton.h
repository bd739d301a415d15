#pragma once

#include <QToolButton>

// A large ribbon button: picture above its caption. A long caption is drawn on
// two lines, broken at the space that gives the narrowest button, and the
// button is always as wide as its caption needs: it is never elided. text()
// stays the caption as given. A button without a caption (the declaration
// families) says everything with its picture, which is then 48 by 48 pixels;
// above a caption it is 40 by 40, leaving room for two caption lines within
// the ribbon's fixed height.
class RibbonButton : public QToolButton
{
    Q_OBJECT
public:
    RibbonButton(const QString &caption, QWidget *parent = nullptr);

    // The caption as drawn: one line, or two lines joined by '\n'.
    QString displayedCaption() const;
    // Captions wider than this (in pixels of the button's font) are broken onto two lines.
    int wrapWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Layouts ask often; the size changes only with the caption, font or style.
    mutable QSize m_hint;
    mutable QString m_hintCaption;
};
