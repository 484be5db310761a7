// "Add from Tray Photo..." in the library editor as a user meets it: a tray photo opens with every
// cap circled, a click leaves a cap out, a drag moves a circle and a drag of its rim resizes it,
// a click beside the caps adds one, and "Add N caps" makes the tiles the editor lists.
#include "window_support/program_world.h"

#include "support/photo_fixtures.h"
#include "tilelib/library_editor_window.h"
#include "tilelib/tile_library.h"
#include "tilelib/tray_photo_window.h"
#include "tray_photos.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

class TrayWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramWorld> world;
    QTemporaryDir dir;

    LibraryEditorWindow& editor() { return *world->windows().ftilelibeditor; }
    TTilelib& editLib() { return *world->core().edittilelib; }

    // An empty library of 200 x 200 tiles loaded as the editor's library, and a tray photo of
    // `caps` caps of distinct designs written beside it.
    QString prepare(int caps)
    {
        auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 200, 200);
        lib->SaveTilelib();
        editLib().LoadTilelib(TileLibFileName(dir.filePath(QStringLiteral("lib"))));
        TrayPhotoOptions o;
        o.width = 900;
        o.height = 600;
        o.caps = caps;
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
    }
};

QTEST_MAIN(TrayWindowTest)
#include "test_window_tray.moc"
