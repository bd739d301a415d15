/*
 * Sorts file names into kinds by their extension and checks that each kind has a usable icon of
 * its own. The first test runs a table of names through kindOf(). The second walks the enum from
 * Pdf to Other and looks at the icon and description of each value. The two tests share no state.
 */
#include "documents/filetypeicons.h"

#include <QImage>
#include <QtTest>

using filetypeicons::Kind;

class TestFileTypeIcons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kindByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        // The kind travels as an int, which QCOMPARE can print when a row fails.
        QTest::newRow("pdf") << "Umowa najmu.pdf" << int(Kind::Pdf);
        QTest::newRow("upper case") << "SKAN.PDF" << int(Kind::Pdf);
        QTest::newRow("docx") << "Wniosek o urlop.docx" << int(Kind::WordProcessor);
        QTest::newRow("odt") << "Protokół odbioru.odt" << int(Kind::WordProcessor);
        QTest::newRow("rtf") << "pismo.rtf" << int(Kind::WordProcessor);
        QTest::newRow("xls") << "Zestawienie.xls" << int(Kind::Spreadsheet);
        QTest::newRow("ods") << "Kalkulacja.ods" << int(Kind::Spreadsheet);
        QTest::newRow("zip") << "Wzory pism.zip" << int(Kind::Archive);
        QTest::newRow("7z") << "paczka.7z" << int(Kind::Archive);
        QTest::newRow("jpg") << "Skan faktury.jpg" << int(Kind::Image);
        QTest::newRow("png") << "logo.png" << int(Kind::Image);
        QTest::newRow("txt") << "notatka.txt" << int(Kind::Other);
        QTest::newRow("no extension") << "README" << int(Kind::Other);
        // There is a dot here, but "2015" is not a known extension, so the name must fall through
        // to Other.
        QTest::newRow("dot in folder-like name only") << "wersja.2015" << int(Kind::Other);
        QTest::newRow("ends in dot") << "plik." << int(Kind::Other);
    }

    void kindByExtension()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QCOMPARE(int(filetypeicons::kindOf(name)), kind);
    }

    void everyKindHasItsOwnPictureAtListSizes()
    {
        QList<QImage> seen;
        // The walk relies on Pdf being the first value and Other the last. A kind placed outside
        // that range would go untested.
        for (int k = int(Kind::Pdf); k <= int(Kind::Other); ++k) {
            const QIcon icon = filetypeicons::icon(Kind(k));
            QVERIFY(!icon.isNull());
            // Equal cache keys show that a second call hands out the same icon instead of drawing
            // a new one.
            QCOMPARE(icon.cacheKey(), filetypeicons::icon(Kind(k)).cacheKey());
            for (int side : {16, 32}) {
                const QImage image = icon.pixmap(side, side).toImage();
                QCOMPARE(image.size(), QSize(side, side));
                // The middle pixel, (8, 8) at size 16, must not be fully transparent, which
                // catches a blank picture.
                QVERIFY(image.pixelColor(side / 2, side / 2).alpha() > 0);
            }
            const QImage image = icon.pixmap(32, 32).toImage();
            // Each 32-pixel picture is compared with all those before it, so every pair of kinds
            // gets checked once.
            for (const QImage &other : seen)
                QVERIFY(image != other);
            seen << image;
            QVERIFY(!filetypeicons::description(Kind(k)).isEmpty());
        }
    }
};

QTEST_MAIN(TestFileTypeIcons)
#include "test_filetypeicons.moc"
