#pragma once

#include <QIcon>
#include <QString>

// The ribbon's pictures, drawn by the program itself.
namespace ribbonicons {

enum class Glyph {
    People, Secretary, Folder, Documents, Search, MyDocuments, DeclarationSheet, Help, Car,
    Translator, Maps, LegalActs, News, Portal, Notepad, Calendar, Calculator, IdCard,
    Estimates, Costs, Update, Codes, Auction, Europe, Poland
};

// A 48x48 picture; a sheet with a pen carries `label` written large on it.
QIcon icon(Glyph glyph, const QString &label = {});

}
