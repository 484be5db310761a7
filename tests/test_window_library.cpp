// The library windows as a user meets them: "Manage Lib", the "Cap Library" browser, creating a
// library in "Create New Image Lib", filling it in "Edit Cap Image Library" (dialog and drop),
// saving and reopening it, mending a tile in the "Image Editor" crop window, and a library made
// here used by the wizard.
#include "window_support/program_world.h"

#include "app/library_lists.h"
#include "app/new_project_wizard.h"
#include "app/wizard_cap_lib_page.h"
#include "app/wizard_render_page.h"
#include "app/wizard_size_page.h"
#include "base/errors.h"
#include "support/file_fixtures.h"
#include "support/photo_fixtures.h"
#include "tilelib/library_browser_window.h"
#include "tilelib/library_editor_window.h"
#include "tilelib/new_library_window.h"
#include "tilelib/tile_crop_window.h"
#include "tilelib/tile_stock.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <QCheckBox>
#include <QSpinBox>
#include "app/value_track_bar.h"

#include <cstring>

namespace {

// Two tiles have the same signatures when their ICinfo arrays match byte for byte; the crop test
// uses this to see whether applying a cut recomputed them.
bool sameSignatures(const TTileItem& a, const TTileItem& b)
{
    return std::memcmp(a.ICinfo, b.ICinfo, sizeof a.ICinfo) == 0;
}

// Compares two library headers byte for byte, to show that a cancelled window left the loaded
// header untouched.
bool sameHeader(const TtileLibCfg& a, const TtileLibCfg& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Texts of every row, in row order, of any list widget that offers count() and item(i)->text().
template <class List> QStringList rowTexts(const List* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

}  // namespace

class LibraryWindowsTest : public QObject {
    Q_OBJECT

private:
    // A world whose windows exist but whose first show (first-run content) has not run.
    std::unique_ptr<ProgramWorld> world;
    // One temporary folder serves all tests of the run; each test writes its photos into a
    // sub-folder with a name of its own, so their files do not collide.
    QTemporaryDir photos;

    NewLibraryWindow& newLib() { return *world->windows().FnewImglib; }
    LibraryBrowserWindow& browser() { return *world->windows().fBrowseImglib; }
    LibraryEditorWindow& editor() { return *world->windows().ftilelibeditor; }
    TileCropWindow& cropWindow() { return *world->windows().fCellImageEdit; }
    TTilelib& editLib() { return *world->core().edittilelib; }
    // The user library folder from the core paths; createLibrary puts each new library under it.
    QString userLibs() const { return world->core().paths.UserTilelibPath; }

    // Creates a library through the browser's "New Cap Lib" and the new-library window's OK.
    QString createLibrary(const QString& name, double w = 40, double h = 40, bool inch = false, double dpi = 200)
    {
        browser().showBrowser();
        browser().Button1->click();
        newLib().eimglibname->setText(name);
        // w and h are read as inches or millimetres, depending on which unit radio button is
        // checked next.
        newLib().SpinBox_cw->setValue(w);
        newLib().SpinBox_ch->setValue(h);
        (inch ? newLib().RadioButton_inch : newLib().RadioButton_mm)->setChecked(true);
        newLib().SpinBox_dpi->setValue(dpi);
        const QString folder = joinPath(userLibs(), name);
        newLib().Efolder->setText(folder);
        // The answer is queued before OK because OK asks whether to create the folder; Yes lets
        // the folder be made, and the library then becomes the edited one with the editor open.
        world->messages.answer(QMessageBox::Yes);
        newLib().Button2->click();
        return folder;
    }

private slots:
    void init()
    {
        // Each test gets a fresh world, so windows, messages and loaded libraries never carry
        // over; only the photos folder does.
        world = std::make_unique<ProgramWorld>();
    }
    void cleanup()
    {
        world.reset();
    }

    void manageLibListsLibrariesAndManageNeedsASelection()
    {
        // The library is saved into a folder named Blue, yet the list shows the name stored in the
        // file, Test Lib, while the row's path is still the folder.
        makeFilledLibrary(joinPath(userLibs(), QStringLiteral("Blue")), 3, 40, 50)->SaveTilelib();
        QVERIFY(pressCommand(&world->main(), QStringLiteral("ManageLib")));
        QVERIFY(browser().isVisible());
        QCOMPARE(rowTexts(browser().ListBox1), QStringList{QStringLiteral("Test Lib")});
        QCOMPARE(PathAt(browser().ListBox1, 0), joinPath(userLibs(), QStringLiteral("Blue")));

        browser().Button3->click();  // "Manage" before any selection
        QCOMPARE(world->messages.texts(), QStringList{LibraryBrowserWindow::kChooseFirstMessage});
        // The prompt offers Ok and Cancel, and the editor stays closed, so nothing is managed
        // until a library is chosen.
        QCOMPARE(world->messages.shown.last().buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(!editor().isVisible());
    }

    void newLibraryWindowShowsThePixelSize()
    {
        struct Case {
            double w, h;
            bool inch;
            double dpi;
            QString text;
        };
        // The label shows the pixel size cut down, not rounded: 40 mm at 200 DPI is about 314.96
        // and shows 314, and even 25.4 mm at 100 DPI shows 99, so the conversion lands just below
        // whole numbers. 1 inch at 300 DPI gives exactly 300.
        const Case cases[] = {
            {40, 40, false, 200, QStringLiteral("Sample Image Size :314 x 314")},
            {1, 1, true, 300, QStringLiteral("Sample Image Size :300 x 300")},
            {25.4, 12.7, false, 100, QStringLiteral("Sample Image Size :99 x 49")},
        };
        for (const Case& c : cases) {
            newLib().SpinBox_cw->setValue(c.w);
            newLib().SpinBox_ch->setValue(c.h);
            (c.inch ? newLib().RadioButton_inch : newLib().RadioButton_mm)->setChecked(true);
            newLib().SpinBox_dpi->setValue(c.dpi);
            QCOMPARE(newLib().LabelImgSize->text(), c.text);
        }
    }

    void creatingAskedForAFolderAndMakesAnEmptyLibrary()
    {
        const QString folder = createLibrary(QStringLiteral("My Caps"));
        QCOMPARE(world->messages.texts(), QStringList{NewLibraryWindow::kCreateFolderQuestion});
        QVERIFY(QFileInfo(joinPath(folder, QStringLiteral("source"))).isDir());
        QVERIFY(QFileInfo(joinPath(folder, QStringLiteral("ready"))).isDir());
        // Even with no tiles the library file has this exact size, and the preview is a 512-pixel
        // square.
        QCOMPARE(QFileInfo(TileLibFileName(folder)).size(), qint64(33371725));
        QCOMPARE(QImage(TileLibPreviewName(folder)).size(), QSize(512, 512));
        QCOMPARE(editLib().cfg.name.str(), QStringLiteral("My Caps"));
        // 40 mm at 200 DPI gives 314 pixels, as in the label test.
        QCOMPARE(editLib().cfg.widthPx, 314);
        QCOMPARE(editLib().Count, 0);
        QVERIFY(editor().isVisible());
        QVERIFY(!newLib().isVisible());
        // The browser list is refreshed with the new library's name.
        QCOMPARE(rowTexts(browser().ListBox1), QStringList{QStringLiteral("My Caps")});
    }

    void okChecksNameThenFolderThenEmptiness()
    {
        // Opening the window fills in a default name and proposes a folder under the user
        // libraries that starts with that name.
        browser().Button1->click();
        QCOMPARE(newLib().eimglibname->text(), QStringLiteral("Cap Lib"));
        QVERIFY(newLib().Efolder->text().startsWith(joinPath(userLibs(), QStringLiteral("Cap Lib20"))));

        newLib().eimglibname->clear();
        newLib().Efolder->clear();
        // With both fields empty only the name is reported, so the name is checked before the
        // folder.
        newLib().Button2->click();
        QCOMPARE(world->messages.texts(), QStringList{NewLibraryWindow::kNoNameMessage});  // the name only

        world->messages.clear();
        newLib().eimglibname->setText(QStringLiteral("Caps"));
        newLib().Button2->click();
        QCOMPARE(world->messages.texts(), QStringList{NewLibraryWindow::kNoFolderMessage});

        world->messages.clear();
        const QString busy = photos.filePath(QStringLiteral("busy"));
        writeCapPhoto(busy, QStringLiteral("cap.png"), 20, 20, qRgb(1, 2, 3));
        // A folder that already holds a file is refused with a warning; its content is left as it
        // was and the window stays open.
        newLib().Efolder->setText(busy);
        newLib().Button2->click();
        QCOMPARE(world->messages.texts(), QStringList{NewLibraryWindow::kNotEmptyMessage});
        QCOMPARE(world->messages.shown.last().kind, MessageKind::Warning);
        QCOMPARE(QDir(busy).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("cap.png")});
        QVERIFY(newLib().isVisible());

        world->messages.clear();
        const QString declined = photos.filePath(QStringLiteral("declined"));
        newLib().Efolder->setText(declined);
        // Answering No to the create-folder question leaves no folder behind.
        world->messages.answer(QMessageBox::No);
        newLib().Button2->click();
        QVERIFY(!QFileInfo::exists(declined));

        // A folder below a file cannot be made: said with its name.
        world->messages.clear();
        const QString impossible = joinPath(busy, QStringLiteral("cap.png/lib"));
        newLib().Efolder->setText(impossible);
        world->messages.answer(QMessageBox::Yes);
        newLib().Button2->click();
        // Two messages appear: the create-folder question answered Yes, then the error that names
        // the file in the way.
        QCOMPARE(world->messages.shown.size(), 2);
        QCOMPARE(world->messages.shown.last().kind, MessageKind::Error);
        QVERIFY(world->messages.lastText().contains(QStringLiteral("cap.png")));
        QVERIFY(newLib().isVisible());

        // Typing a name proposes a folder again, replacing one typed or chosen.
        world->files.choose(photos.filePath(QStringLiteral("chosen")));
        newLib().btSelectfolder->click();
        QCOMPARE(QDir::fromNativeSeparators(newLib().Efolder->text()), photos.filePath(QStringLiteral("chosen")));
        // The chooser was opened at the user library folder.
        QCOMPARE(world->files.asked.last().start, userLibs());
        QTest::keyClicks(newLib().eimglibname, QStringLiteral("!"));
        // Typing ! after Caps makes the proposal start with Caps!, so editing the name refreshes
        // the folder, not only pressing OK.
        QVERIFY(newLib().Efolder->text().startsWith(joinPath(userLibs(), QStringLiteral("Caps!20"))));
    }

    void cancellingLeavesTheLoadedLibraryAlone()
    {
        makeFilledLibrary(joinPath(userLibs(), QStringLiteral("Loaded")), 2, 40, 50)->SaveTilelib();
        browser().showBrowser();
        browser().ListBox1->setCurrentRow(0);
        QCOMPARE(editLib().Count, 2);
        // The header is copied so that the later comparison sees whether cancelling touched the
        // loaded library.
        const TtileLibCfg before = editLib().cfg;

        browser().Button1->click();
        newLib().SpinBox_cw->setValue(12.5);
        newLib().RadioButton_inch->setChecked(true);
        newLib().SpinBox_dpi->setValue(450);
        newLib().Button3->click();
        QVERIFY(!newLib().isVisible());
        QVERIFY(sameHeader(editLib().cfg, before));
        // 12.5 inch at 450 DPI is 5625 pixels: the typed size stays in the window's own header,
        // while the edited library keeps its own.
        QCOMPARE(newLib().sizeHeader().widthPx, 5625);  // the window kept its own
    }

    void addingSavingAndReopeningInTheBrowser()
    {
        const QString folder = createLibrary(QStringLiteral("Garden"), 0.5, 0.5, true, 100);  // 50 x 50 tiles
        const QStringList caps = writeCapPhotos(photos.filePath(QStringLiteral("a")), 3, 60, 60);
        // A blue photo in another folder, with the same file name as caps[0].
        const QString sameName = writeCapPhoto(photos.filePath(QStringLiteral("b")), QStringLiteral("cap_000.png"), 60, 60,
                                               qRgb(0, 0, 255));
        world->messages.clear();

        // Four choices yield two tiles: the repeated path and the file named like one already
        // added are both skipped, and the stored source holds the first photo's bytes, not the
        // blue one's.
        world->files.chooseFiles({caps[0], caps[0], sameName, caps[1]});
        editor().Button2->click();
        QCOMPARE(editLib().Count, 2);
        QCOMPARE(rowTexts(editor().listview1),
                 (QStringList{QStringLiteral("  1:    cap_000.png"), QStringLiteral("  2:    cap_001.png")}));
        QCOMPARE(readWholeFile(editLib().GetsourceName(0)), readWholeFile(caps[0]));
        QVERIFY(!editor().listview1->item(0)->icon().isNull());
        QVERIFY(world->messages.shown.isEmpty());

        // An unreadable photo: its error, the tiles before it kept and listed.
        const QString broken = photos.filePath(QStringLiteral("a/broken.png"));
        writeWholeFile(broken, QByteArray("no picture"));
        // The good photo listed before the broken one is still added, the error starts with the
        // broken file's path, and afterwards no add is in progress.
        world->files.chooseFiles({caps[2], broken});
        editor().Button2->click();
        QCOMPARE(world->messages.shown.size(), 1);
        QCOMPARE(world->messages.shown.last().kind, MessageKind::Error);
        QVERIFY(world->messages.lastText().startsWith(broken));
        QCOMPARE(editLib().Count, 3);
        QCOMPARE(editor().listview1->count(), 3);
        QVERIFY(!editor().adding());

        editor().Button5->click();  // "Save Changes"
        QVERIFY(!editor().isVisible());
        QCOMPARE(QImage(TileLibPreviewName(folder)).size(), QSize(1000, 1000));

        browser().showBrowser();
        // Clearing the row first makes selecting row 0 a real change, so the browser reloads even
        // if row 0 was already current.
        browser().ListBox1->setCurrentRow(-1);
        browser().ListBox1->setCurrentRow(0);
        QCOMPARE(browser().SelectedLibPath, folder);
        QCOMPARE(browser().Lblibname->text(), QStringLiteral("Tile Lib Name: Garden"));
        QCOMPARE(browser().Lblibimgcount->text(), QStringLiteral("Tile Count: 3"));
        QCOMPARE(browser().Label_tilesize->text(),
                 QStringLiteral("Tile Size: %1x%1 inch").arg(QLocale().toString(0.5, 'f', 2)));
        QCOMPARE(browser().Imgtilelibpv->bitmap().size(), QSize(1000, 1000));
        QVERIFY(browser().Imgtilelibpv->bitmap().pixel(50, 50) != qRgb(255, 255, 255));  // the first tile
        browser().Button3->click();  // "Manage"
        QVERIFY(editor().isVisible());
        QVERIFY(!browser().isVisible());
        // Manage hides the browser and opens the editor on the selected library with its three
        // tiles.
        QCOMPARE(editor().listview1->count(), 3);
    }

    void discardedTilesStayUntilTheBrowserReloads()
    {
        const QString folder = createLibrary(QStringLiteral("Discard"), 0.3, 0.3, true, 100);
        editor().addPhotos(writeCapPhotos(photos.filePath(QStringLiteral("d")), 2, 40, 40));
        editor().Button6->click();  // "Discard Changes"
        QVERIFY(!editor().isVisible());
        // Discarding does not reset the tiles in memory: the count stays 2 until the browser loads
        // the library file again, and that file was saved empty at creation.
        QCOMPARE(editLib().Count, 2);
        browser().showBrowser();
        // The library's row is found by its path, so the test does not rely on the list's order.
        const int row = static_cast<int>(PathsOf(browser().ListBox1).indexOf(folder));
        QVERIFY(row >= 0);
        browser().selectLibrary(row);
        QCOMPARE(editLib().Count, 0);  // "imagelib.dat" holds none
    }

    void photosDroppedOnTheListAreAdded()
    {
        createLibrary(QStringLiteral("Dropped"), 0.3, 0.3, true, 100);
        const QStringList caps = writeCapPhotos(photos.filePath(QStringLiteral("drop")), 2, 40, 40);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(caps[0]), QUrl::fromLocalFile(caps[1])});
        // The enter event is sent and checked first, because in a real drag a widget that refuses
        // it never receives the drop.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor().listview1->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor().listview1->viewport(), &drop);
        // Both dropped photos become tiles and list rows.
        QCOMPARE(editLib().Count, 2);
        QCOMPARE(editor().listview1->count(), 2);
    }

    void addingCanBeCancelledAndAFullLibrarySaysSo()
    {
        createLibrary(QStringLiteral("Many"), 0.5, 0.5, true, 100);
        const QStringList caps = writeCapPhotos(photos.filePath(QStringLiteral("many")), 30, 120, 120);
        // "Cancel" is pressed while the window processes events between files.
        int ticks = 0;
        // A zero-interval timer fires whenever the event loop runs, which during addPhotos happens
        // while the window processes events between files; there it clicks Cancel once the
        // progress bar is up.
        QTimer clicker;
        connect(&clicker, &QTimer::timeout, this, [&] {
            ++ticks;
            if (editor().adding() && editor().ProgressBar_add->isVisible()) editor().Button_cancelAdd->click();
        });
        clicker.start(0);
        editor().addPhotos(caps);
        clicker.stop();
        // ticks shows that events were processed; with somewhere between one tile and all thirty,
        // the add was cut short, with no message and the add button enabled again.
        QVERIFY(ticks > 0);
        QVERIFY(editLib().Count >= 1);
        QVERIFY(editLib().Count < caps.size());
        QVERIFY(world->messages.shown.size() == 1);  // only the folder question of the creation
        QVERIFY(editor().Button2->isEnabled());

        // Count is set directly to leave one free slot; of the five photos from index 25, one fits
        // and four are reported.
        editLib().Count = kEditorTileLimit - 1;  // room for one more
        editor().addPhotos(caps.mid(25));
        QCOMPARE(editLib().Count, kEditorTileLimit);
        QCOMPARE(world->messages.lastText(), QStringLiteral("4 photos were not added: a library holds at most 399 tiles."));
        QCOMPARE(world->messages.shown.last().kind, MessageKind::Warning);
    }

    void cropWindowFramesDragsAndAppliesTheCut()
    {
        // 400 x 300 tiles (2 x 1.5 inch at 200 DPI) and a square source photo.
        const QString folder = createLibrary(QStringLiteral("Cropped"), 2, 1.5, true, 200);
        const QString photo = writeCapPhoto(photos.filePath(QStringLiteral("c")), QStringLiteral("square.png"), 800, 800,
                                            qRgb(200, 40, 40));
        editor().addPhotos({photo, writeCapPhoto(photos.filePath(QStringLiteral("c")), QStringLiteral("other.png"), 300,
                                                 300, qRgb(40, 40, 200))});
        editor().Button5->click();
        // The project's library is the same one (as the wizard would have loaded it).
        world->core().mtilelib->LoadTilelib(TileLibFileName(folder));
        // The tile's signatures before editing, kept to show later that Apply recomputed them.
        const TTileItem before = editLib().items[0];

        editor().showEditor();
        // QTRY_VERIFY waits until the list has laid out its first row, so the click lands on a
        // real item rectangle.
        QTRY_VERIFY(editor().listview1->visualItemRect(editor().listview1->item(0)).isValid());
        const QRect row0 = editor().listview1->visualItemRect(editor().listview1->item(0));
        QTest::mouseClick(editor().listview1->viewport(), Qt::LeftButton, {}, row0.center());
        QVERIFY(cropWindow().isVisible());
        QCOMPARE(cropWindow().EditTileIndex, 0);
        const TRectF& f = cropWindow().frame().rect();
        // The starting frame keeps the tile's 4:3 shape and is centred: 20 + 360 + 20 and 65 + 270
        // + 65 both make 400.
        QCOMPARE(QRectF(f.Left, f.Top, f.width(), f.height()), QRectF(20, 65, 360, 270));
        QCOMPARE(cropWindow().Circle2->geometry().topLeft(), QPoint(8 + 380 - 13, 57 + 335 - 13));
        // The cut is produced at the tile's size, 400 x 300, not at the frame's size.
        QCOMPARE(cropWindow().cut().size(), QSize(400, 300));

        // The bottom-right handle dragged past the photo's right edge stops there, 4:3, top-left kept.
        TileCropView* view = cropWindow().Img_tilecrop;
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(380, 335));
        QTest::mouseMove(view, QPoint(399, 360));
        // A move to x 470, built by hand with the left button held, goes past the photo's right
        // edge.
        QMouseEvent far(QEvent::MouseMove, QPointF(470, 360), view->mapToGlobal(QPointF(470, 360)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &far);
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(399, 360));
        // The frame keeps its left and top and its 4:3 shape: the right edge stops at 400, so the
        // width is 380, and a height of 285 ends at 65 + 285 = 350.
        QCOMPARE(cropWindow().frame().rect().Right, 400.0f);
        QCOMPARE(cropWindow().frame().rect().Bottom, 350.0f);
        QCOMPARE(cropWindow().frame().rect().Left, 20.0f);

        // Two handles in reach: the higher index is dragged.
        cropWindow().Button1->click();  // "Reload": the frame resets
        // Reload puts the frame back at its start, with the right edge at 380.
        QCOMPARE(cropWindow().frame().rect().Right, 380.0f);
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 65));  // corner 0 alone
        QTest::mouseMove(view, QPoint(300, 300));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(300, 300));
        const TRectF small = cropWindow().frame().rect();
        QVERIFY(small.width() < 100);
        // Pressing at the middle of the small frame's right edge puts two corners within reach.
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(int(small.Right), int(small.Top + small.height() / 2)));
        QTest::mouseMove(view, QPoint(int(small.Right) + 40, int(small.Bottom) + 40));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(int(small.Right) + 40, int(small.Bottom) + 40));
        QCOMPARE(cropWindow().frame().rect().Right, 400.0f);  // corner 2 moved, corner 0 stayed
        QCOMPARE(cropWindow().frame().rect().Left, small.Left);
        QCOMPARE(cropWindow().frame().rect().Top, small.Top);

        // "Crop" shows the cut; "Apply" makes it the tile's photo with new signatures everywhere.
        cropWindow().Button4->click();
        QCOMPARE(cropWindow().Image1->bitmap().size(), QSize(400, 300));
        cropWindow().ButtonApply->click();
        QCOMPARE(world->messages.texts(), QStringList{NewLibraryWindow::kCreateFolderQuestion});  // no error
        QVERIFY(!sameSignatures(editLib().items[0], before));
        // The project's library, loaded from the same file, gets the same new signatures, and so
        // does the file on disk, for both the edited tile and the untouched one.
        QVERIFY(sameSignatures(world->core().mtilelib->items[0], editLib().items[0]));
        auto stored = std::make_unique<TTilelib>();
        stored->LoadTilelib(TileLibFileName(folder));
        QVERIFY(sameSignatures(stored->items[0], editLib().items[0]));
        QVERIFY(sameSignatures(stored->items[1], editLib().items[1]));
        // The tile's stored photo is rewritten at the cut size.
        QCOMPARE(QImage(editLib().GetFullName(0)).size(), QSize(400, 300));
    }

    void tileWithoutSourcePhotoDoesNotOpen()
    {
        createLibrary(QStringLiteral("NoSource"), 0.3, 0.3, true, 100);
        editor().addPhotos(writeCapPhotos(photos.filePath(QStringLiteral("n")), 1, 40, 40));
        // Deleting the tile's source photo leaves nothing for the crop window to show.
        QVERIFY(QFile::remove(editLib().GetsourceName(0)));
        editor().openTile(0);
        QVERIFY(!cropWindow().isVisible());
        // The single message is the creation's folder question, so the failed open adds none.
        QVERIFY(world->messages.shown.size() == 1);
    }

    void colourRangeOfTheLibrary()
    {
        createLibrary(QStringLiteral("Range"), 0.3, 0.3, true, 100);
        editor().addPhotos(writeCapPhotos(photos.filePath(QStringLiteral("r")), 4, 40, 40));
        editor().Button_colorrange->click();
        QCOMPARE(editor().Image1->bitmap().size(), QSize(1080, 360));
    }

    // ---- with the wizard, after the first start's content (patterns, the default library) ----

    void libraryMadeHereIsListedByTheWizardAndMakesAMosaic()
    {
        // start() is needed here so that the wizard has its default library loaded at row 0.
        QVERIFY(world->start());
        NewProjectWizard& wizard = *world->windows().fnewprojectADV;
        const QString defaultLibrary = PathAt(wizard.capLibPage()->lb_imgliblist, 0);

        const QString folder = createLibrary(QStringLiteral("Zz Mine"), 0.5, 0.5, true, 100);
        const int row = static_cast<int>(PathsOf(wizard.capLibPage()->lb_imgliblist).indexOf(folder));
        QVERIFY(row > 0);
        QCOMPARE(wizard.capLibPage()->lb_imgliblist->item(row)->text(), QStringLiteral("Zz Mine"));
        // Creating a library refreshes the wizard's list but changes neither its selection nor the
        // loaded project library, whose root path ends in a slash.
        QCOMPARE(wizard.capLibPage()->lb_imgliblist->currentRow(), 0);  // still the library it had loaded
        QCOMPARE(world->core().mtilelib->rootPath(), defaultLibrary + QLatin1Char('/'));

        editor().addPhotos(writeCapPhotos(photos.filePath(QStringLiteral("w")), 6, 80, 80));
        editor().Button5->click();
        // Selecting the row loads the saved library, with its six tiles, into the project's
        // library.
        wizard.capLibPage()->lb_imgliblist->setCurrentRow(row);
        QCOMPARE(world->core().mtilelib->Count, 6);
        makeMosaic(wizard);
        QVERIFY(world->core().mproject->Rendered);
        // Each of the 64 cells of the 8 x 8 grid holds a tile.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) QVERIFY(world->core().mproject->Cells[r][c].TileID >= 0);
    }

    void appliedCutIsUsedByTheWizardsNextMosaic()
    {
        QVERIFY(world->start());
        NewProjectWizard& wizard = *world->windows().fnewprojectADV;
        const QString folder = createLibrary(QStringLiteral("Zz Mend"), 0.5, 0.5, true, 100);  // 50 x 50 tiles
        // Tile 0 a dark red cap, tile 1 a pale one; the picture is the pale background of the photos.
        editor().addPhotos({writeCapPhoto(photos.filePath(QStringLiteral("m")), QStringLiteral("red.png"), 800, 800,
                                          qRgb(150, 0, 0)),
                            writeCapPhoto(photos.filePath(QStringLiteral("m")), QStringLiteral("pale.png"), 800, 800,
                                          qRgb(210, 205, 195))});
        editor().Button5->click();
        wizard.capLibPage()->lb_imgliblist->setCurrentRow(static_cast<int>(PathsOf(wizard.capLibPage()->lb_imgliblist).indexOf(folder)));
        const QString picture = photos.filePath(QStringLiteral("background.png"));
        QImage background(200, 200, QImage::Format_ARGB32);
        // Pixel (1, 1) of a generated cap photo gives the background colour that the tile photos
        // share.
        background.fill(makeCapPhoto(100, 100, qRgb(0, 0, 0)).pixel(1, 1));
        QVERIFY(background.save(picture));
        wizard.LoadMainImageFromFile(picture);

        auto cellsOfTile0 = [this] {
            int n = 0;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c) n += world->core().mproject->Cells[r][c].TileID == 0;
            return n;
        };
        makeMosaic(wizard);
        // At first every cell takes the pale tile, and the red cap matches none.
        QCOMPARE(cellsOfTile0(), 0);

        // The red cap's photo cut to a corner of plain background and applied.
        editor().showEditor();
        editor().openTile(0);
        TileCropView* view = cropWindow().Img_tilecrop;
        // Dragging the bottom-right handle from (380, 380) to (40, 40) shrinks the frame to a
        // corner of the square photo, with its right edge at 40.
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(380, 380));
        QTest::mouseMove(view, QPoint(40, 40));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(cropWindow().frame().rect().Right, 40.0f);
        cropWindow().ButtonApply->click();
        QCOMPARE(world->messages.shown.last().text, NewProjectWizard::kRenderedMessage);  // no error since

        makeMosaic(wizard);
        // After Apply, tile 0 shows only background and wins all 64 cells, so the wizard's next
        // mosaic reads the recomputed signatures.
        QCOMPARE(cellsOfTile0(), 64);
    }

    void stockColumnIsEditedImportedSavedAndLimitsTheWizardsMosaic()
    {
        QVERIFY(world->start());
        NewProjectWizard& wizard = *world->windows().fnewprojectADV;
        const QString folder = createLibrary(QStringLiteral("Zz Stock"), 0.5, 0.5, true, 100);
        editor().addPhotos(writeCapPhotos(photos.filePath(QStringLiteral("s")), 3, 80, 80));
        QTableWidget* list = editor().listview1;
        QCOMPARE(list->horizontalHeaderItem(TileDropList::kStockColumn)->text(), QStringLiteral("Stock"));

        // Typed in place: a count, a refused text (the cell shows what it held), nothing = not counted.
        world->messages.clear();
        list->item(0, TileDropList::kStockColumn)->setText(QStringLiteral("5"));
        list->item(1, TileDropList::kStockColumn)->setText(QStringLiteral("lots"));
        list->item(2, TileDropList::kStockColumn)->setText(QStringLiteral("2"));
        // Setting the texts runs the editor's check at once: only lots is refused, with one
        // message.
        QCOMPARE(world->messages.shown.size(), 1);
        QVERIFY(world->messages.lastText().contains(QStringLiteral("\"lots\" is not a stock")));
        QCOMPARE(list->item(1, TileDropList::kStockColumn)->text(), QString());
        // The totals list all three caps and 5 + 2 = 7 pieces; the blank cell counts as no stock.
        QCOMPARE(editor().Label_stockTotals->text(), QStringLiteral("3 caps, 7 pieces in stock"));
        editor().Button5->click();  // "Save Changes"
        // Only caps with a count are written, one line each with CRLF line ends, so cap_001 is
        // left out.
        QCOMPARE(readWholeFile(TileStockFileName(folder)), QByteArray("file,count\r\ncap_000.png,5\r\ncap_002.png,2\r\n"));

        browser().showBrowser();
        browser().selectLibrary(static_cast<int>(PathsOf(browser().ListBox1).indexOf(folder)));
        // The browser reads the saved stock file and shows the same totals.
        QCOMPARE(browser().Label_stock->text(), QStringLiteral("3 caps, 7 pieces in stock"));

        // "Import CSV" takes a file's counts over; a refused file changes nothing.
        browser().Button3->click();
        writeWholeFile(photos.filePath(QStringLiteral("bad.csv")), "file,count\ncap_000.png,-1\n");
        world->files.choose(photos.filePath(QStringLiteral("bad.csv")));
        editor().Button_importStock->click();
        // A negative count refuses the whole file, naming the line, and the cell keeps its 5.
        QVERIFY(world->messages.lastText().contains(QStringLiteral("line 2: count -1 of cap_000.png is negative")));
        QCOMPARE(list->item(0, TileDropList::kStockColumn)->text(), QStringLiteral("5"));
        writeWholeFile(photos.filePath(QStringLiteral("good.csv")), "file,count\ncap_000.png,6\n");
        world->files.choose(photos.filePath(QStringLiteral("good.csv")));
        editor().Button_importStock->click();
        // The good file replaces cap_000's count with 6, while cap_002 keeps its 2, which gives
        // the 8 pieces used below.
        QCOMPARE(list->item(0, TileDropList::kStockColumn)->text(), QStringLiteral("6"));
        editor().Button5->click();

        // "Use my stock": 8 pieces for 64 cells; the rest left empty, then filled by the cap not counted.
        wizard.capLibPage()->lb_imgliblist->setCurrentRow(static_cast<int>(PathsOf(wizard.capLibPage()->lb_imgliblist).indexOf(folder)));
        wizard.renderPage()->cb_useStock->setChecked(true);
        world->messages.clear();
        // No answers the fill-rest question, which leaves 64 - 8 = 56 cells empty.
        world->messages.answer(QMessageBox::No);
        makeMosaic(wizard);
        // The first message puts the count of empty cells together with the fill-rest question.
        QCOMPARE(world->messages.shown.first().text,
                 QStringLiteral("56 cells left empty: 8 pieces in stock for 64 cells") + NewProjectWizard::kFillRestQuestion);
        auto filled = [this] {
            int n = 0;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c) n += world->core().mproject->Cells[r][c].TileID >= 0;
            return n;
        };
        QCOMPARE(filled(), 8);
        // The stock limits stay active after a mosaic is made with them.
        QVERIFY(world->core().stockLimits.active);
        // The mosaic before is unsaved: it goes; then the rest is filled.
        if (world->ctx().document.isModified()) world->messages.answer(QMessageBox::Discard);
        // Yes to fill the rest, then Ok for the rendered message, both queued before the click
        // that asks them.
        world->messages.answer(QMessageBox::Yes);
        world->messages.answer(QMessageBox::Ok);
        wizard.renderPage()->ButtonStartMosaic->click();
        QCOMPARE(world->messages.lastText(), NewProjectWizard::kRenderedMessage);
        QCOMPARE(filled(), 64);
        wizard.renderPage()->cb_useStock->setChecked(false);
    }

private:
    // " Create Mosaic >>>" on an 8 x 8 grid, each cell taking its closest tile.
    void makeMosaic(NewProjectWizard& wizard)
    {
        // Every cell-counting loop in these tests walks the 64 cells of this 8 x 8 grid.
        wizard.sizePage()->sbhcc->setValue(8);
        wizard.sizePage()->sbvcc->setValue(8);
        for (QCheckBox* option : {wizard.renderPage()->cb_dither, wizard.renderPage()->cb_useAllTiles, wizard.renderPage()->cb_limitMaxCount, wizard.renderPage()->cb_limitRepeatRadius})
            option->setChecked(false);
        wizard.renderPage()->tb_randomLevel->setExactValue(1);
        // A mosaic made before is unsaved: it goes.
        if (world->ctx().document.isModified()) world->messages.answer(QMessageBox::Discard);
        // Ok is queued for the message that reports the rendered mosaic, which is checked right
        // after.
        world->messages.answer(QMessageBox::Ok);
        wizard.renderPage()->ButtonStartMosaic->click();
        QCOMPARE(world->messages.lastText(), NewProjectWizard::kRenderedMessage);
    }
};

QTEST_MAIN(LibraryWindowsTest)
#include "test_window_library.moc"
