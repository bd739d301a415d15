#pragma once

#include "platform/desktop.h"

// A desktop that carries out nothing: the benchmarks measure the program, not the desktop's open service.
class NullDesktop : public Desktop
{
public:
    DesktopResult openFile(const QString &, QWidget *) override { return DesktopResult::done(); }
    DesktopResult openFolder(const QString &) override { return DesktopResult::done(); }
    DesktopResult openUrl(const QUrl &) override { return DesktopResult::done(); }
    DesktopResult startProgram(const QString &) override { return DesktopResult::done(); }
};
