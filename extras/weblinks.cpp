/*
 * Maps each link to a QUrl made from the UTF-8 text in the build settings.
 */
#include "extras/weblinks.h"

#include "buildsettings.h"

namespace weblinks {
QUrl address(Link link)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new link without a case.
    switch (link) {
    case Link::Translator: return QUrl(QString::fromUtf8(buildsettings::webTranslator));
    case Link::Maps: return QUrl(QString::fromUtf8(buildsettings::webMaps));
    case Link::LegalActs: return QUrl(QString::fromUtf8(buildsettings::webLegalActs));
    case Link::ConstructionPortal: return QUrl(QString::fromUtf8(buildsettings::webConstructionPortal));
    case Link::ECompanyPortal: return QUrl(QString::fromUtf8(buildsettings::webECompanyPortal));
    case Link::CpvCodes: return QUrl(QString::fromUtf8(buildsettings::webCpvCodes));
    case Link::EuProcurement: return QUrl(QString::fromUtf8(buildsettings::webEuProcurement));
    case Link::EAuctions: return QUrl(QString::fromUtf8(buildsettings::webEAuctions));
    case Link::EBidding: return QUrl(QString::fromUtf8(buildsettings::webEBidding));
    case Link::ProcurementBulletin: return QUrl(QString::fromUtf8(buildsettings::webProcurementBulletin));
    }
    // Reached only by a value outside the enumeration; the result is an empty QUrl.
    return {};
}
}
