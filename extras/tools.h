#pragma once

#include <QString>

class Desktop;

// Companion tools under "\dodatki\" and the system text editor.
namespace tools {
enum class Tool { Scheduler, CostEstimating, Calculations };
void start(Desktop &desktop, const QString &appDir, Tool tool);
void startTextEditor(Desktop &desktop);
}
