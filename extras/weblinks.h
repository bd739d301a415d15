#pragma once

#include <QUrl>

// The web link endpoints of the ribbon, from the build settings.
namespace weblinks {
enum class Link {
    Translator, Maps, LegalActs, ConstructionPortal, ECompanyPortal, CpvCodes,
    EuProcurement, EAuctions, EBidding, ProcurementBulletin
};
QUrl address(Link link);
}
