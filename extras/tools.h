#pragma once

#include <QString>

class Desktop;
class QWidget;

// Companion tools under "\dodatki\" and the system text editor. A program the
// desktop cannot start is reported in an error box over `parent`.
namespace tools {
enum class Tool { Scheduler, CostEstimating, Calculations };
void start(Desktop &desktop, const QString &appDir, Tool tool, QWidget *parent);
void startTextEditor(Desktop &desktop, QWidget *parent);
}
