// The main window's view of the mosaic: "Fit to Window" (Ctrl+0) and its use after every creation
// and opening, Ctrl+wheel zooming about the pointer, and the zoom and window place kept from one
// start to the next.
#include "app/new_project_wizard.h"
#include "app/save_project_window.h"
#include "app/wizard_render_page.h"
#include "app/wizard_size_page.h"
#include "core/project_files.h"
#include "window_support/program_world.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

// True when the whole mosaic is in view: the picture within the scroll box and no scroll bar
// with anywhere to go.
bool wholeMosaicInView(MainWindow& w)
{
    const QSize room = w.ScrollBox1->viewport()->size();
    return w.Image1->width() <= room.width() && w.Image1->height() <= room.height() &&
           w.ScrollBox1->horizontalScrollBar()->maximum() == 0 && w.ScrollBox1->verticalScrollBar()->maximum() == 0;
}

// True when `zoom` is the largest zoom at which the mosaic fits: one step more would not.
bool fitsAtLargestZoom(MainWindow& w)
{
    const int zoom = w.TrackBar1->value();
    if (!wholeMosaicInView(w)) return false;
    if (zoom == w.TrackBar1->maximum()) return true;
    const QSize room = w.ScrollBox1->maximumViewportSize();
    const QSize picture = w.Image1->pictureSize();
    return picture.width() * (zoom + 1) / 100.0 > room.width() || picture.height() * (zoom + 1) / 100.0 > room.height();
}

// The point of the mosaic, in picture units, under `at` in the scroll box's viewport.
QPointF mosaicPointUnder(MainWindow& w, QPointF at)
{
    return (at - QPointF(w.Image1->pos())) / w.Image1->zoom();
}

// The main window shown at `size`, its picture control sized to `picture` as a mosaic would size it.
bool showWithPicture(MainWindow& w, QSize size, QSize picture)
{
    w.resize(size);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    w.Image1->setPictureSize(picture);
    // Something drawn: the picture's commands wait for it.
    QImage drawn(picture / 10, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::gray);
    w.Image1->setBitmap(drawn);
    return true;
}

// A turn of the wheel by `delta` (120 a notch) over the mosaic picture at `at` in the viewport,
// delivered to the picture as the desktop delivers it.
void turnWheel(MainWindow& w, QPointF at, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF onPicture = at - QPointF(w.Image1->pos());
    QWheelEvent wheel(onPicture, w.Image1->mapToGlobal(onPicture), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.Image1, &wheel);
}

} // namespace

class TestMainView : public QObject {
    Q_OBJECT
private slots:
    void fitToWindowShowsTheWholeMosaicAtTheLargestZoom_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("zoom");   // -1: the largest that fits
        QTest::newRow("wide, the width decides") << QSize(4000, 600) << -1;
        QTest::newRow("tall, the height decides") << QSize(500, 3000) << -1;
        QTest::newRow("small, shown unscaled") << QSize(120, 90) << 100;
        QTest::newRow("huge, the smallest zoom") << QSize(60000, 40000) << 10;
    }
    void fitToWindowShowsTheWholeMosaicAtTheLargestZoom()
    {
        QFETCH(QSize, picture);
        QFETCH(int, zoom);
        ProgramWorld world;
        MainWindow& w = world.main();
        w.setZoomValue(55);
        QVERIFY(showWithPicture(w, QSize(1100, 600), picture));
        QVERIFY(pressCommand(&w, "FitToWindow"));
        if (zoom >= 0) QCOMPARE(w.TrackBar1->value(), zoom);
        if (zoom != 10) QVERIFY(fitsAtLargestZoom(w));
    }

    void fitToWindowIsCtrlZeroInTheViewMenu()
    {
        ProgramWorld world;
        MainWindow& w = world.main();
        auto* fit = w.findChild<QAction*>("FitToWindow");
        QVERIFY(fit);
        QCOMPARE(fit->text(), QStringLiteral("Fit to Window"));
        QVERIFY(w.menu(MainWindow::kMenuView)->actions().contains(fit));

        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(showWithPicture(w, w.size(), QSize(3000, 2000)));
        w.setZoomValue(100);
        QTest::keyClick(&w, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(fitsAtLargestZoom(w));
    }

    // A creation and an opening each show the whole new mosaic, whatever the zoom was before.
    void everyCreationAndOpeningFitsTheMosaic()
    {
        QTemporaryDir scratch;
        ProgramWorld world;
        QVERIFY(world.start());
        MainWindow& w = world.main();
        w.resize(1100, 560);
        NewProjectWizard* wizard = world.windows().fnewprojectADV;
        wizard->sizePage()->sbhcc->setValue(16);
        wizard->sizePage()->sbvcc->setValue(12);
        w.setZoomValue(100);
        wizard->renderPage()->ButtonStartMosaic->click();
        QVERIFY(world.core().mproject->Rendered);
        QVERIFY2(w.TrackBar1->value() < 100, "the mosaic is to be larger than the window at full size");
        QVERIFY(fitsAtLargestZoom(w));
        QCOMPARE(w.Label_mainscale->text(), QStringLiteral("Scale: ") + QLocale().toString(w.TrackBar1->value() / 100.0, 'f', 2));
        const int fitted = w.TrackBar1->value();

        const QString folder = scratch.filePath(QStringLiteral("Fitted"));
        QVERIFY(pressCommand(&w, "btSave"));
        world.windows().fSaveProject->ed_projectfolder->setText(folder);
        world.windows().fSaveProject->Button2->click();
        w.setZoomValue(100);
        w.resize(1300, 900);
        w.OpenProject(QDir(folder).filePath(kProjectFileName));
        // The scroll box lays its bars out when the window's events run.
        QTRY_VERIFY(fitsAtLargestZoom(w));
        QVERIFY(w.TrackBar1->value() > fitted);
    }

    void ctrlWheelZoomsAboutThePointer_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("zoomBefore");
        QTest::addColumn<bool>("zoomsIn");
        QTest::newRow("in one notch") << 120 << 50 << true;
        QTest::newRow("out one notch") << -120 << 50 << false;
        QTest::newRow("in, a touchpad's small step") << 15 << 50 << true;
        QTest::newRow("out three notches") << -360 << 90 << false;
    }
    void ctrlWheelZoomsAboutThePointer()
    {
        QFETCH(int, delta);
        QFETCH(int, zoomBefore);
        QFETCH(bool, zoomsIn);
        ProgramWorld world;
        MainWindow& w = world.main();
        QVERIFY(showWithPicture(w, QSize(1100, 600), QSize(4000, 3000)));
        w.setZoomValue(zoomBefore);
        w.ScrollBox1->horizontalScrollBar()->setValue(w.ScrollBox1->horizontalScrollBar()->maximum() / 2);
        w.ScrollBox1->verticalScrollBar()->setValue(w.ScrollBox1->verticalScrollBar()->maximum() / 3);
        const QPointF at(230, 170);
        const QPointF before = mosaicPointUnder(w, at);

        turnWheel(w, at, delta, Qt::ControlModifier);
        QCOMPARE(w.TrackBar1->value() > zoomBefore, zoomsIn);
        QVERIFY(w.TrackBar1->value() != zoomBefore);
        const QPointF after = mosaicPointUnder(w, at);
        // The scroll bars move in whole pixels of the zoomed picture.
        QVERIFY2(std::abs(after.x() - before.x()) * w.Image1->zoom() <= 1.0 &&
                     std::abs(after.y() - before.y()) * w.Image1->zoom() <= 1.0,
                 qPrintable(QStringLiteral("(%1, %2) moved to (%3, %4)")
                                .arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
    }

    void theWheelWithoutCtrlScrollsAndTheZoomStopsAtItsEnds()
    {
        ProgramWorld world;
        MainWindow& w = world.main();
        QVERIFY(showWithPicture(w, QSize(1100, 600), QSize(4000, 3000)));
        w.setZoomValue(50);
        // Sent where the picture sends the wheels it does not take.
        QWheelEvent plain(QPointF(100, 100), w.ScrollBox1->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.ScrollBox1->viewport(), &plain);
        QCOMPARE(w.TrackBar1->value(), 50);
        QVERIFY(w.ScrollBox1->verticalScrollBar()->value() > 0);

        w.setZoomValue(100);
        const int scrolled = w.ScrollBox1->verticalScrollBar()->value();
        turnWheel(w, QPointF(100, 100), 120, Qt::ControlModifier);
        QCOMPARE(w.TrackBar1->value(), 100);
        QCOMPARE(w.ScrollBox1->verticalScrollBar()->value(), scrolled);
        w.setZoomValue(10);
        turnWheel(w, QPointF(100, 100), -120, Qt::ControlModifier);
        QCOMPARE(w.TrackBar1->value(), 10);
    }

    void theZoomAndTheWindowPlaceAreKeptForTheNextStart()
    {
        QTemporaryDir settingsDir;
        const QString settings = settingsDir.filePath(QStringLiteral("view.ini"));
        {
            ProgramWorld first({}, {}, settings);
            // A first start finds nothing kept: the window's own zoom.
            QCOMPARE(first.main().TrackBar1->value(), 94);
            QVERIFY(first.start());
            first.main().setZoomValue(37);
            first.main().resize(1300, 610);
            QVERIFY(first.main().close());
        }
        QVERIFY(QFileInfo::exists(settings));
        {
            ProgramWorld second({}, {}, settings);
            QCOMPARE(second.main().TrackBar1->value(), 37);
            QCOMPARE(second.main().Label_mainscale->text(), QStringLiteral("Scale: ") + QLocale().toString(0.37, 'f', 2));
            QCOMPARE(second.main().size(), QSize(1300, 610));
        }

        // Kept values that make no sense leave the window as it starts.
        {
            QSettings damaged(settings, QSettings::IniFormat);
            damaged.setValue(QStringLiteral("view/zoom"), QStringLiteral("large"));
            damaged.setValue(QStringLiteral("mainWindow/geometry"), QByteArray("not a geometry"));
        }
        ProgramWorld third({}, {}, settings);
        QCOMPARE(third.main().TrackBar1->value(), 94);
        QCOMPARE(third.main().size(), QSize(1049, 659));
    }
};

QTEST_MAIN(TestMainView)
#include "test_window_view.moc"
