#pragma once

class QMimeType;

// The freedesktop.org registry of which applications open which types, as
// desktops other than Windows and macOS keep it: the MimeType lines of the
// installed desktop entries and the associations added in mimeapps.list.
// Their launcher starts nothing for a type no application claims, and says
// nothing either, so the program asks here first.
namespace mimeassociations {

enum class Answer { Yes, No, Unknown };

// Whether an installed application claims `type`, one of its aliases or a
// type it derives from. Unknown when no folder of desktop entries exists at
// all: there is then nothing to go by.
Answer anyApplicationFor(const QMimeType &type);

}
