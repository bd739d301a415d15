#pragma once

#include "dataviews/rememberedlayout.h"

class QSplitter;

// Where the user left a splitter, kept under "Podzialy/…" (RememberedLayout):
// the sizes of its parts, stored when a handle is let go.
class SplitterMemory : public RememberedLayout
{
    Q_OBJECT
public:
    explicit SplitterMemory(QSplitter *splitter);

protected:
    QString state() const override;
    bool restore(const QString &state) override;
    void afterRead() override;

private:
    QSplitter *m_splitter;
};
