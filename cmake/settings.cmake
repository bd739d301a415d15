set(EDITION "SELDAR 2015 - DEDORADIZ" CACHE STRING "Edition name compiled into the program")
set(DEMO_SERVER_PORT "8765" CACHE STRING "Loopback port of the demo document server")
set(DOCUMENT_SERVER "http://127.0.0.1:${DEMO_SERVER_PORT}" CACHE STRING "Document server address (scheme and host, no trailing slash)")
set(UPDATE_SERVER "http://127.0.0.1:${DEMO_SERVER_PORT}" CACHE STRING "Update server address (scheme and host, no trailing slash)")
set(UPDATE_PUBLIC_KEY "" CACHE STRING "Ed25519 public key (hex) that signs update control files")
set(PROGRAM_VERSION "01/03/2015 10:00" CACHE STRING "Version compiled into the program (dd/mm/yyyy hh:nn); no update older than it is installed")

# Web link endpoints: full addresses.
set(WEB_TRANSLATOR "http://translate.google.pl/" CACHE STRING "Translator page")
set(WEB_MAPS "http://maps.google.pl/" CACHE STRING "Maps page")
set(WEB_LEGAL_ACTS "http://isap.sejm.gov.pl" CACHE STRING "Legal acts page")
set(WEB_CONSTRUCTION_PORTAL "http://portal-budowlany.example.pl/" CACHE STRING "Maker's construction portal")
set(WEB_ECOMPANY_PORTAL "http://e-firma.example.pl/" CACHE STRING "Maker's e-company portal")
set(WEB_CPV_CODES "http://www.uzp.gov.pl/" CACHE STRING "CPV codes page")
set(WEB_EU_PROCUREMENT "http://ted.europa.eu/index_pl.htm" CACHE STRING "EU procurement page")
set(WEB_E_AUCTIONS "https://www.aukcje.uzp.gov.pl/index.php" CACHE STRING "E-auctions page")
set(WEB_E_BIDDING "https://www.licytacje.uzp.gov.pl/" CACHE STRING "E-bidding page")
set(WEB_PROCUREMENT_BULLETIN "http://bzp.uzp.gov.pl/index.php?ogloszenie=browser" CACHE STRING "Procurement bulletin page")
# Hosts of the help dialog's links.
set(WEB_FINANCE_MINISTRY "http://www.finanse.mf.gov.pl" CACHE STRING "Finance ministry website")
set(WEB_ADOBE_DOWNLOADS "http://get.adobe.com" CACHE STRING "Reader and plug-in download site")
set(WEB_EDECLARATIONS_PORTAL "http://www.e-deklaracje.gov.pl" CACHE STRING "Public e-declarations portal")

configure_file(${CMAKE_CURRENT_LIST_DIR}/buildsettings.h.in ${CMAKE_BINARY_DIR}/generated/buildsettings.h @ONLY)
