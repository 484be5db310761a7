// The main window: its pages and commands, the zoom, the view modes and the gate of the commands
// that need a mosaic.
#include "window_support/program_world.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The captions of a page's command buttons in the order the page lays them out.
QStringList commandRow(QWidget* page)
{
    QStringList captions;
    QLayout* row = page->layout()->itemAt(0)->layout();
    for (int i = 0; i < row->count(); ++i)
        if (auto* b = qobject_cast<QToolButton*>(row->itemAt(i)->widget())) captions << b->text();
    return captions;
}

} // namespace

// Each test builds its own ProgramWorld, so no window state carries over from one test to the
// next.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a track bar value, the scale label it should produce and the picture
    // control's width for a 1000-pixel-wide picture, e.g. 94 gives 1000 × 0.94 = 940; 250 lies
    // past the top of the range and gives the same result as 100.
    void zoomLabelsFollowTheTrackBar_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("width");
        QTest::newRow("smallest") << 10 << "Scale: 0.10" << 100;
        QTest::newRow("resting") << 94 << "Scale: 0.94" << 940;
        QTest::newRow("largest") << 100 << "Scale: 1.00" << 1000;
        QTest::newRow("beyond the range") << 250 << "Scale: 1.00" << 1000;
    }
    void zoomLabelsFollowTheTrackBar()
    {
        QFETCH(int, value);
        QFETCH(QString, label);
        QFETCH(int, width);
        ProgramWorld world;
        // The picture size is set first because the width after zooming is derived from it.
        world.main().Image1->setPictureSize(QSize(1000, 500));
        world.main().setZoomValue(value);
        QCOMPARE(world.main().Label_mainscale->text(), label);
        // The zoom scales what is shown, not the picture control's own size.
        QCOMPARE(world.main().Image1->width(), width);
        QCOMPARE(world.main().Image1->pictureSize(), QSize(1000, 500));
    }

    // Saving or fitting the picture does nothing while it shows nothing.
    void pictureCommandsWaitForAPicture()
    {
        ProgramWorld world;
        MainWindow& w = world.main();
        const QStringList commands{"btSavePic", "SavePicture", "FitToWindow"};
        // The lookup goes through QObject's "enabled" property so one check covers both tool
        // buttons and menu actions; a name with no matching child would dereference null.
        const auto enabled = [&w](const QString& name) { return w.findChild<QObject*>(name)->property("enabled").toBool(); };
        for (const QString& name : commands) QVERIFY2(!enabled(name), qPrintable(name));
        // The lock of a long operation leaves them as they are.
        { CommandLock::Hold hold(world.ctx().commands); }
        for (const QString& name : commands) QVERIFY2(!enabled(name), qPrintable(name));

        QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::gray);
        w.Image1->setBitmap(picture);
        for (const QString& name : commands) QVERIFY2(enabled(name), qPrintable(name));
        // An empty QImage counts as no picture, so the commands go back to disabled.
        w.Image1->setBitmap(QImage());
        for (const QString& name : commands) QVERIFY2(!enabled(name), qPrintable(name));
    }

    void zoomShortcutsStepTheTrackBar()
    {
        ProgramWorld world;
        MainWindow& w = world.main();
        // Starting from 50, each shortcut moves the track bar by 10: one ZoomIn reaches 60, and
        // two ZoomOuts then reach 40.
        w.setZoomValue(50);
        QVERIFY(pressCommand(&w, "ZoomIn"));
        QCOMPARE(w.TrackBar1->value(), 60);
        QCOMPARE(w.Label_mainscale->text(), QStringLiteral("Scale: 0.60"));
        QVERIFY(pressCommand(&w, "ZoomOut"));
        QVERIFY(pressCommand(&w, "ZoomOut"));
        QCOMPARE(w.TrackBar1->value(), 40);
        QCOMPARE(w.findChild<QAction*>("ZoomIn")->shortcut(), QKeySequence(QKeySequence::ZoomIn));
    }

    void pagesAreInTheirOrderAndTheRobotPageIsHidden()
    {
        ProgramWorld world;
        QTabWidget* pages = world.main().pageControl();
        QStringList captions;
        for (int i = 0; i < pages->count(); ++i) captions << pages->tabText(i);
        QCOMPARE(captions, QStringList({"Project", "View", "Edit", "Manual Assemble", "Robotic Assemble",
                                        "Project Info"}));
        // Index 4 is "Robotic Assemble", which only the "--advanced" start argument makes visible.
        QVERIFY(!pages->isTabVisible(4));
        ProgramWorld advanced({"--advanced"});
        QVERIFY(advanced.main().pageControl()->isTabVisible(4));
    }

    void commandsTakeTheirPlaceOnTheirPage()
    {
        ProgramWorld world;
        MainWindow& w = world.main();
        // Whichever windows exist have added their commands, each page's own in the window's order.
        const QList<QStringList> order = {{"Save Pic", "Save", "Open", "New"},
                                          {"Tile Pic", "Tile Color", "Tile ID with Color", "Tile ID without Color",
                                           "Source Color", "Monitor", "Match Quality"},
                                          {"Tile Stastics", "Pen", "Select", "Grout Color"},
                                          {"Work Plan"},
                                          {"Control Code Generator"},
                                          {"Project Info", "Show Project Folder"}};
        // A command the table does not know goes after the known ones.
        w.addPageCommand(MainWindow::kPageEdit, "btTestExtra", "Extra", [] {});
        // Captions of windows that do not exist are removed from the expected list, so only the
        // relative order of the shown commands is checked.
        for (int page = 0; page < order.size(); ++page) {
            const QStringList shown = commandRow(w.pageControl()->widget(page));
            QStringList expected = order[page];
            expected.removeIf([&](const QString& caption) { return !shown.contains(caption); });
            // Page 2 is the Edit page, where "Extra" was added, so it must come after every known
            // caption.
            if (page == 2) expected << "Extra";
            QCOMPARE(shown, expected);
        }
        // The Project and View pages must show every one of their commands, not merely keep their
        // order.
        QCOMPARE(commandRow(w.pageControl()->widget(0)).size(), 4);
        QCOMPARE(commandRow(w.pageControl()->widget(1)).size(), 7);
    }

    void gatedCommandsAnswerBeforeAMosaicExists()
    {
        ProgramWorld world;
        int ran = 0;
        // With CommandGate::Rendered the command must not run until the project reports it is
        // rendered; until then pressing it shows only the message.
        world.main().addPageCommand(MainWindow::kPageManualAssemble, "btTestGated", "Gated", [&] { ++ran; },
                                    CommandGate::Rendered);
        QVERIFY(pressCommand(&world.main(), "btTestGated"));
        QCOMPARE(ran, 0);
        QCOMPARE(world.messages.texts(), QStringList({"Mosaic project not rendered yet!"}));
        world.core().mproject->Rendered = true;
        QVERIFY(pressCommand(&world.main(), "btTestGated"));
        QCOMPARE(ran, 1);
    }

    void projectCommandsCannotStartWhileALongOperationRuns()
    {
        ProgramWorld world;
        MainWindow& w = world.main();
        auto* open = w.findChild<QToolButton*>("btOpen");
        auto* saveMenu = w.findChild<QAction*>("SaveProject");
        auto* savePic = w.findChild<QToolButton*>("btSavePic");   // changes nothing: stays free
        QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);   // something for it to save
        picture.fill(Qt::gray);
        w.Image1->setBitmap(picture);
        auto* off = w.addPageCommand(MainWindow::kPageEdit, "btTestOff", "Off", [] {}, CommandGate::None, true);
        // This button is disabled before the long command starts, so the test can check that the
        // lock brings back each command's earlier state rather than enabling everything.
        off->setEnabled(false);

        int runs = 0;
        bool lockedDuring = false;
        // The pointer is declared before it is assigned so the lambda, which captures it by
        // reference, sees the button that addPageCommand returns.
        QToolButton* longCommand = nullptr;
        longCommand = w.addPageCommand(MainWindow::kPageEdit, "btTestLong", "Long", [&] {
            ++runs;
            CommandLock::Hold hold(world.ctx().commands);
            // While the hold is alive, the project commands and the running command must be
            // disabled and the lock must report busy, but saving the picture stays available.
            lockedDuring = !open->isEnabled() && !saveMenu->isEnabled() && !longCommand->isEnabled()
                        && savePic->isEnabled() && world.ctx().commands.busy();
            // Clicking a disabled button does nothing, so runs stays at 1 and "Open" never reaches
            // the file dialog.
            longCommand->click();   // a second start while it runs is refused
            open->click();
        }, CommandGate::None, true);
        longCommand->click();
        QCOMPARE(runs, 1);
        QVERIFY(lockedDuring);
        QVERIFY(world.files.asked.isEmpty());   // "Open" did not get to its dialog
        QVERIFY(open->isEnabled() && saveMenu->isEnabled() && longCommand->isEnabled());
        QVERIFY(!off->isEnabled());   // disabled before, disabled after
        QVERIFY(!world.ctx().commands.busy());
    }

    void anErrorInACommandIsShownOnceAndTheProgramGoesOn()
    {
        ProgramWorld world;
        // A non-numeric height makes the tile ID command fail; exactly one Error message must
        // appear, it must quote the bad text, and the window must stay usable.
        world.main().Edit_IDheight->setText("tall");
        QVERIFY(pressCommand(&world.main(), "btTileIdColor"));
        QCOMPARE(world.messages.shown.size(), 1);
        QCOMPARE(world.messages.shown[0].kind, MessageKind::Error);
        QVERIFY(world.messages.lastText().contains("tall"));
        QVERIFY(world.main().isEnabled());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_window_main.moc"
