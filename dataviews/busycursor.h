#pragma once

#include <QObject>

class Dataset;
class Tfdb;

// The data module's busy-cursor provider: the busy mouse cursor while one of
// its datasets is in a database call (reading a table, writing changes), as
// the datasets tell through busy() and idle(). Without a GUI it shows nothing.
class BusyCursor : public QObject
{
    Q_OBJECT
public:
    // Follows every dataset of the data module, as its child `FDGUIxWaitCursor1`.
    explicit BusyCursor(Tfdb &fdb);
    ~BusyCursor() override;

    void follow(const Dataset &dataset);

private:
    void busy();
    void idle();

    int m_shown = 0; // cursors set and not yet restored
};
