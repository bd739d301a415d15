#include "extras/tools.h"

#include "extras/texteditor.h"
#include "platform/appdir.h"
#include "platform/desktop.h"

namespace tools {

namespace {

QString programFile(Tool tool)
{
    switch (tool) {
    case Tool::Scheduler: return QStringLiteral("\\dodatki\\plenko\\plenkotor.exe");
    case Tool::CostEstimating: return QStringLiteral("\\dodatki\\KOSMIRAXQ\\KOSMIRAXQ.exe");
    case Tool::Calculations: return QStringLiteral("\\dodatki\\delvo\\delvo.exe");
    }
    return {};
}

}

void start(Desktop &desktop, const QString &appDir, Tool tool)
{
    desktop.startProgram(appdir::join(appDir, programFile(tool)));
}

void startTextEditor(Desktop &desktop)
{
    desktop.startProgram(texteditor::locate());
}

}
