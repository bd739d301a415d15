#pragma once

#include <QString>

// Where the system's text editor lives. On Windows it is notepad.exe in the
// Windows directory; elsewhere the desktop's own editor for plain text.
namespace texteditor {

// The program to start, as a full path, or the bare "notepad.exe" when no
// editor can be found.
QString locate();

// The program of a desktop entry's Exec line when that line is a program and
// nothing but field codes (%f, %U, ...); empty otherwise.
QString programOfDesktopEntry(const QString &desktopEntryText);

}
