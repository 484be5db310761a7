// "Add from Tray Photo..." in the library editor as a user meets it: a tray photo opens with every
// cap circled, a click leaves a cap out, a drag moves a circle and a drag of its rim resizes it,
// a click beside the caps adds one, and "Add N caps" makes the tiles the editor lists.
#include "window_support/program_world.h"

#include "support/photo_fixtures.h"
#include "tilelib/library_editor_window.h"
#include "tilelib/tile_library.h"
#include "tilelib/tile_stock.h"
#include "tilelib/tray_photo_window.h"
#include "tray_photos.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

class TrayWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramWorld> world;
    QTemporaryDir dir;

    LibraryEditorWindow& editor() { return *world->windows().ftilelibeditor; }
    TTilelib& editLib() { return *world->core().edittilelib; }

    // An empty library of 200 x 200 tiles loaded as the editor's library, and a tray photo of
    // `caps` caps written beside it, of distinct designs or of `designs` repeated.
    QString prepare(int caps, int designs = 0)
    {
        auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 200, 200);
        lib->SaveTilelib();
        editLib().LoadTilelib(TileLibFileName(dir.filePath(QStringLiteral("lib"))));
        TrayPhotoOptions o;
        o.width = 900;
        o.height = 600;
        o.caps = caps;
        o.designs = designs;
        o.seed = 77;
        const TrayPhoto tray = PaintTrayPhoto(o);
        const QString path = dir.filePath(QStringLiteral("Tray 1.jpg"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(tray.jpeg) != tray.jpeg.size()) return {};
        return path;
    }

private slots:
    void init() { world = std::make_unique<ProgramWorld>(); }
    void cleanup() { world.reset(); }

    void trayPhotoOpensWithEveryCapCircledAndEditsTheCircles()
    {
        const QString photo = prepare(8);
        QVERIFY(!photo.isEmpty());
        editor().showEditor();
        auto* button = editor().findChild<QPushButton*>(QStringLiteral("Button_trayPhoto"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Add from Tray Photo..."));
        world->files.choose(photo);
        button->click();
        TrayPhotoWindow& tray = *editor().trayWindow;
        QVERIFY(tray.isVisible());
        QCOMPARE(tray.Image_tray->circles.size(), size_t{8});
        QCOMPARE(tray.Button_addCaps->text(), QStringLiteral("Add 8 caps"));
        // The slider shows the size the caps were found at, not the first estimate.
        std::vector<double> diameters;
        for (const CapCircle& c : tray.Image_tray->circles) diameters.push_back(2 * c.radius);
        std::sort(diameters.begin(), diameters.end());
        QVERIFY(tray.TrackBar_diameter->value() >= std::lround(diameters[3]) &&
                tray.TrackBar_diameter->value() <= std::lround(diameters[4]));

        TrayPhotoView& view = *tray.Image_tray;
        // A click on a cap leaves it out; a second click takes it in again.
        const CapCircle first = view.circles[0];
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.toWidget(first.centre).toPoint());
        QCOMPARE(tray.Button_addCaps->text(), QStringLiteral("Add 7 caps"));
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.toWidget(first.centre).toPoint());
        QCOMPARE(tray.chosenCount(), 8);

        // Dragging from inside moves the circle; dragging its rim resizes it.
        const QPoint from = view.toWidget(first.centre).toPoint();
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        QTest::mouseMove(&view, from + QPoint(5, 0));
        QTest::mouseMove(&view, from + QPoint(10, 0));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, from + QPoint(10, 0));
        QVERIFY(std::abs(view.circles[0].centre.x() - (first.centre.x() + 10 / view.scale())) < 2 / view.scale());
        QCOMPARE(tray.chosenCount(), 8);
        const QPoint rim = view.toWidget(view.circles[0].centre + QPointF(view.circles[0].radius, 0)).toPoint();
        QTest::mousePress(&view, Qt::LeftButton, {}, rim);
        QTest::mouseMove(&view, rim + QPoint(5, 0));
        QTest::mouseMove(&view, rim + QPoint(8, 0));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, rim + QPoint(8, 0));
        QVERIFY(view.circles[0].radius > first.radius + 4 / view.scale());

        // The "Diameter" slider finds the caps again at its size.
        tray.TrackBar_diameter->setValue(static_cast<int>(std::lround(2 * first.radius)));
        tray.Button_findCaps->click();
        QCOMPARE(view.circles.size(), size_t{8});
    }

    void addingMakesTheTilesTheEditorLists()
    {
        const QString photo = prepare(6);
        editor().showEditor();
        TrayPhotoWindow& tray = *editor().trayWindow;
        tray.openPhoto(photo);
        QCOMPARE(tray.Image_tray->circles.size(), size_t{6});
        // One cap left out; every cap its own tile.
        QTest::mouseClick(tray.Image_tray, Qt::LeftButton, {}, tray.Image_tray->toWidget(tray.Image_tray->circles[2].centre).toPoint());
        tray.CheckBox_groups->setChecked(false);
        tray.Button_addCaps->click();
        QCOMPARE(editLib().Count, 5);
        QCOMPARE(editor().listview1->count(), 5);
        QVERIFY(editor().listview1->item(0)->text().endsWith(QStringLiteral("Tray 1_cap_001.png")));
        QVERIFY(QFile::exists(editLib().GetFullName(4)));
        QVERIFY(!tray.ProgressBar_capture->isVisible());
        // The caps added are left out, so a second click cannot add them twice.
        QCOMPARE(tray.chosenCount(), 0);
        QCOMPARE(tray.Button_addCaps->text(), QStringLiteral("Add 0 caps"));
        QVERIFY(!tray.Button_addCaps->isEnabled());
        tray.addCaps();
        QCOMPARE(editLib().Count, 5);
        // Choosing a cap again gives the button back.
        QTest::mouseClick(tray.Image_tray, Qt::LeftButton, {}, tray.Image_tray->toWidget(tray.Image_tray->circles[0].centre).toPoint());
        QCOMPARE(tray.Button_addCaps->text(), QStringLiteral("Add 1 cap"));
        QVERIFY(tray.Button_addCaps->isEnabled());
    }

    void capsOfOneDesignAreCountedIntoTheStockSavedWithTheLibrary()
    {
        const QString photo = prepare(8, 3);
        editor().showEditor();
        TrayPhotoWindow& tray = *editor().trayWindow;
        tray.openPhoto(photo);
        QCOMPARE(tray.Image_tray->circles.size(), size_t{8});
        tray.Button_addCaps->click();
        QVERIFY2(world->messages.shown.isEmpty(), qPrintable(world->messages.texts().join('\n')));
        QVERIFY(editLib().Count < 8);
        QCOMPARE(editor().stock().totalPieces(), 8);
        QCOMPARE(editor().stock().countedCaps(), editLib().Count);
        QCOMPARE(editor().Label_stockTotals->text(), StockTotalsText(editLib().Count, 8));
        const int firstOfTile0 = editor().stock().countOfTile(editLib(), 0);
        QCOMPARE(editor().listview1->item(0, TileDropList::kStockColumn)->text(), QString::number(firstOfTile0));
        // Written with the library, when its new caps are listed in "imagelib.dat" too.
        const QString stockFile = TileStockFileName(editLib().rootPath());
        QVERIFY(!QFile::exists(stockFile));
        editor().Button5->click();
        auto saved = std::make_unique<TTilelib>();
        saved->LoadTilelib(TileLibFileName(editLib().rootPath()));
        QCOMPARE(ReadTileStock(stockFile, *saved), editor().stock());

        // A count typed and not saved yet stays when the same caps are added again, and grows by them.
        editor().showEditor();
        editor().listview1->item(0, TileDropList::kStockColumn)->setText(QStringLiteral("10"));
        tray.openPhoto(photo);
        tray.Button_addCaps->click();
        QCOMPARE(editLib().Count, saved->Count);  // every design was known
        QCOMPARE(editor().stock().countOfTile(editLib(), 0), 10 + firstOfTile0);
        QCOMPARE(editor().stock().totalPieces(), 10 - firstOfTile0 + 8 + 8);
    }

    void aWhiteCardFramedOnThePhotoGivesTheLight()
    {
        const QString photo = prepare(6);
        editor().showEditor();
        TrayPhotoWindow& tray = *editor().trayWindow;
        tray.openPhoto(photo);
        TrayPhotoView& view = *tray.Image_tray;
        QVERIFY(!tray.Button_clearCard->isEnabled());
        // "Mark White Card", then a drag over the middle of the first cap (it stands in for a card).
        const CapCircle cap = view.circles[0];
        const QPointF half(cap.radius / 3, cap.radius / 3);
        tray.Button_markCard->click();
        QVERIFY(view.markingCard);
        const QPoint from = view.toWidget(cap.centre - half).toPoint(), to = view.toWidget(cap.centre + half).toPoint();
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        QTest::mouseMove(&view, (from + to) / 2);
        QTest::mouseMove(&view, to);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
        QVERIFY(!tray.Button_markCard->isChecked());
        QVERIFY(!view.markingCard);
        const double slack = 2 / view.scale() + 1;
        QVERIFY(std::abs(view.card.center().x() - cap.centre.x()) < slack);
        QVERIFY(std::abs(view.card.width() - 2 * half.x()) < 2 * slack);
        QCOMPARE(tray.chosenCount(), 6);  // framing the card edits no circle
        QCOMPARE(view.circles[0].centre, cap.centre);
        QVERIFY(tray.Button_clearCard->isEnabled());
        QVERIFY(tray.Label_status->text().startsWith(QStringLiteral("The light is taken from the white card at")));

        // The caps are corrected for the light measured on that frame.
        tray.Button_addCaps->click();
        QVERIFY(tray.light.fromReference);
        const TilelibCapture core(LoadTrayPhoto(photo));
        const TrayLight onCard = core.Capture_MeasureLight({}, view.card);
        for (size_t k = 0; k < 3; ++k) QVERIFY(std::abs(tray.light.cast[k] - onCard.cast[k]) < 1e-9);
        QVERIFY(tray.Label_status->text().endsWith(QStringLiteral("(from the white card)")));

        // "No Card" takes the light from the tray again; a new photo starts without a card.
        tray.Button_clearCard->click();
        QVERIFY(view.card.isEmpty());
        QCOMPARE(tray.Label_status->text(), QStringLiteral("The light is taken from the tray."));
        tray.Button_markCard->click();
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        QTest::mouseMove(&view, (from + to) / 2);
        QTest::mouseMove(&view, to);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
        tray.openPhoto(photo);
        QVERIFY(view.card.isEmpty());
    }
};

QTEST_MAIN(TrayWindowTest)
#include "test_window_tray.moc"
