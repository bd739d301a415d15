#pragma once

#include <QByteArray>
#include <QString>

// The visible text of an RTF document: paragraphs as lines, the document's
// tables of fonts, colours and styles, pictures, embedded objects and field
// instructions left out. Bytes written as \'hh are read in the document's code
// page (1250 unless it says otherwise), \uN as the Unicode character.
namespace rtftext {

QString extract(const QByteArray &rtf);

}
