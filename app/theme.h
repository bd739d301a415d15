#pragma once

class QApplication;

// The visual theme "Silver", applied once to every window of the program.
namespace theme {
void applySilver(QApplication &app);
}
