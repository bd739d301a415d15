#pragma once

#include <QTimer>
#include <QWidget>

// The small animation at the top of the progress dialog: a sheet that pages
// travel towards while a transfer runs, still once it ends.
class TransferAnimation : public QWidget
{
    Q_OBJECT
public:
    explicit TransferAnimation(QWidget *parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    QSize sizeHint() const override { return {260, 36}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    int m_frame = 0;
};
