// The main window: its pages and commands, the zoom, the view modes and the gate of the commands
// that need a mosaic.
#include "window_support/program_world.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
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
        world.main().Image1->setPictureSize(QSize(1000, 500));
        world.main().setZoomValue(value);
        QCOMPARE(world.main().Label_mainscale->text(), label);
        // The zoom scales what is shown, not the picture control's own size.
        QCOMPARE(world.main().Image1->width(), width);
        QCOMPARE(world.main().Image1->pictureSize(), QSize(1000, 500));
    }

    void pagesAreInTheirOrderAndTheRobotPageIsHidden()
    {
        ProgramWorld world;
        QTabWidget* pages = world.main().pageControl();
        QStringList captions;
        for (int i = 0; i < pages->count(); ++i) captions << pages->tabText(i);
        QCOMPARE(captions, QStringList({"Project", "View", "Edit", "Manual Assemble", "Robotic Assemble",
                                        "Project Info"}));
        QVERIFY(!pages->isTabVisible(4));
        ProgramWorld advanced({"--advanced"});
        QVERIFY(advanced.main().pageControl()->isTabVisible(4));
    }

    void commandsAddedLaterTakeTheirPlaceOnThePage()
    {
        ProgramWorld world;
        MainWindow& w = world.main();
        // Added out of order, as the windows of the "Edit" page are created.
        w.addPageCommand(MainWindow::kPageEdit, "btSelect", "Select", [] {});
        w.addPageCommand(MainWindow::kPageEdit, "btGrout", "Grout Color", [] {});
        w.addPageCommand(MainWindow::kPageEdit, "btStats", "Tile Stastics", [] {});
        w.addPageCommand(MainWindow::kPageEdit, "btPen", "Pen", [] {});
        QStringList order;
        for (QToolButton* b : w.pageControl()->widget(2)->findChildren<QToolButton*>()) order << b->text();
        QCOMPARE(order, QStringList({"Tile Stastics", "Pen", "Select", "Grout Color"}));
        const QStringList project = [&] {
            QStringList out;
            for (QToolButton* b : w.pageControl()->widget(0)->findChildren<QToolButton*>()) out << b->text();
            return out;
        }();
        QCOMPARE(project, QStringList({"Save Pic", "Save", "Open", "New"}));
    }

    void gatedCommandsAnswerBeforeAMosaicExists()
    {
        ProgramWorld world;
        int ran = 0;
        world.main().addPageCommand(MainWindow::kPageManualAssemble, "btWorkPlan", "Work Plan", [&] { ++ran; },
                                    CommandGate::Rendered);
        QVERIFY(pressCommand(&world.main(), "btWorkPlan"));
        QCOMPARE(ran, 0);
        QCOMPARE(world.messages.texts(), QStringList({"Mosaic project not rendered yet!"}));
        world.core().mproject->Rendered = true;
        QVERIFY(pressCommand(&world.main(), "btWorkPlan"));
        QCOMPARE(ran, 1);
    }

    void anErrorInACommandIsShownOnceAndTheProgramGoesOn()
    {
        ProgramWorld world;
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
