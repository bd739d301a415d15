/*
 * Turns a tool into a path below the application directory, or asks texteditor for the editor, and
 * passes either to desktopreport::startProgram.
 */
#include "extras/tools.h"

#include "extras/texteditor.h"
#include "platform/appdir.h"
#include "platform/desktopreport.h"

namespace tools {

namespace {

QString programFile(Tool tool)
{
    switch (tool) {
    case Tool::Scheduler: return QStringLiteral("\\dodatki\\plenko\\plenkotor.exe");
    case Tool::CostEstimating: return QStringLiteral("\\dodatki\\KOSMIRAXQ\\KOSMIRAXQ.exe");
    case Tool::Calculations: return QStringLiteral("\\dodatki\\delvo\\delvo.exe");
    }
    // With no default case above, compilers can warn about an enumerator without a path.
    return {};
}

}

void start(Desktop &desktop, const QString &appDir, Tool tool, QWidget *parent)
{
    desktopreport::startProgram(desktop, appdir::join(appDir, programFile(tool)), parent);
}

void startTextEditor(Desktop &desktop, QWidget *parent)
{
    desktopreport::startProgram(desktop, texteditor::locate(), parent);
}

}
