// The "Create Mosaic Project" window: where a mosaic is made. Six pages (the main picture, the
// cap library, size and pattern, the crop frame, the cell preview, the render options) and a
// "Priority" page that the layout hides, each a widget of its own that owns its controls
// (app/wizard_*_page.h). The wizard holds the pages, reads them into the core's records
// (CreationInput) and runs the core's sequences (core/mosaic_creation.h, app/wizard_creation.cpp),
// so it makes the same mosaic as corvane-cli for the same input.
#pragma once

#include "app/app_context.h"
#include "core/color_range_chart.h"
#include "core/mosaic_creation.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QWidget>

class CapLibPage;
class CellPreviewPage;
class CropPage;
class MainImagePage;
class PriorityPage;
class QProgressBar;
class QPushButton;
class QTabWidget;
class RenderPage;
class SizePage;

// The trace of the cell-preview sequence ("NPA_Cell_Reset", ...).
Q_DECLARE_LOGGING_CATEGORY(lcWizard)

class NewProjectWizard : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Create Mosaic Project");
    inline static const QString kRenderedMessage = QStringLiteral("Project rendered successfully!");
    // Follows a stock shortfall's "... pieces in stock for ... cells"; Yes fills, No leaves them empty.
    inline static const QString kFillRestQuestion =
        QStringLiteral(".\n\nFill the rest from caps not counted? (No leaves them empty.)");
    inline static const QString kOpenFilter =
        QStringLiteral("supported picture files (*.jpg *.jpeg *.bmp *.png *.tif *.tiff)");
    // The window's fixed client size.
    inline static constexpr int kClientWidth = 631;
    inline static constexpr int kClientHeight = 495;

    // Page indices of PageControl; "Priority" is present but hidden unless --advanced.
    enum PageIndex { kPageMainImage, kPageCapLib, kPageSizePattern, kPageCrop, kPageCellPreview, kPageRenderOption,
                     kPagePriority };

    // Builds every page as a window of the main window `parent` and sets the cell-preview draw mode
    // to 10. Nothing is read from disk until InitWizardLists.
    NewProjectWizard(AppContext& ctx, QWidget* parent);
    ~NewProjectWizard() override;

    // Shows the window modeless in front of the main window, centred on it, on the page shown
    // when it was last hidden.
    void showWizard();

    // The pages, each with its controls by their design names.
    MainImagePage* mainImagePage() const { return mainImagePage_; }
    CapLibPage* capLibPage() const { return capLibPage_; }
    SizePage* sizePage() const { return sizePage_; }
    CropPage* cropPage() const { return cropPage_; }
    CellPreviewPage* cellPreviewPage() const { return cellPreviewPage_; }
    RenderPage* renderPage() const { return renderPage_; }
    PriorityPage* priorityPage() const { return priorityPage_; }
    QTabWidget* PageControl;
    // "< Back" and "Next >": the previous and the next page shown, in the pages' order; the tabs
    // still switch freely. Back is off on the first page, Next on the last one shown.
    QPushButton* ButtonBack;
    QPushButton* ButtonNext;

    // ---- lists, library and pattern (app/new_project_wizard.cpp) ----
    // Fills the library and pattern lists, selects library 0 and pattern 2 (when more than two),
    // takes CurrentTileShape from the pattern, draws the shape sample and runs SizeUpdate. Throws
    // what loading the library or pattern throws.
    void InitWizardLists();
    // The library list filled again from the library folders, keeping the library selected in it;
    // nothing is loaded. Nothing before the lists were first filled.
    void refillLibraryList();
    bool listsFilled() const { return listsFilled_; }
    // Shows the tile count and preview of library `index` and loads it into mtilelib.
    void SelectTileLibrary(int index);
    // Loads pattern `index` into mproject.patterncfg and shows its preview.
    void SelectPattern(int index);
    // Redraws the shape sample for the cap size and CurrentTileShape.
    void DrawShapeSample();
    // Copies the size controls into mproject.cfg, recomputes the sizes, refreshes the size memo and
    // the mosaic size, and sets mproject.SizeChanged.
    void SizeUpdate();
    // The size controls of the pages as the core takes them.
    SizeSettings readSizeSettings() const;
    // Everything a creation needs from the window: sizes, options, the crop frame on mi_org.
    CreationInput creationInput() const;
    int CurrentTileShape = 20;

    // ---- the main picture (app/wizard_main_picture.cpp) ----
    // Loads a picture file as the main picture; a missing file does nothing. Throws CorvaneError
    // naming the file when it cannot be read; the picture and frame then stay as they were.
    void LoadMainImageFromFile(const QString& path);
    // The same from encoded bytes (an embedded picture); empty bytes do nothing.
    void LoadMainImageFromStream(const QByteArray& bytes);
    // Runs the open dialog and loads the chosen file.
    void pickMainImage();
    // After a creation nothing shows the decoded main picture (the pages show fitted copies of
    // it, the main window the mosaic): releaseMainPicture drops it, keeping the bytes it was
    // decoded from, and holdMainPicture decodes it again when the wizard next works from it.
    // A picture the wizard did not load itself is left alone.
    void releaseMainPicture();
    void holdMainPicture();

    // ---- processing (app/wizard_creation.cpp) ----
    // Cell layout and colour sampling; mode 0 draws the cell preview, 1 the main window, 3 nothing.
    void RunCellPreview(int mode);
    // Options, masks, colour sampling and the tile search; sets Rendered.
    void PrepareAndSearch();
    // SizeUpdate, PrepareAndSearch, then the photo mosaic on the main window with `pbar`.
    void RenderProject(QProgressBar* pbar);
    // " Create Mosaic >>>". After a mosaic made within the stock that left cells empty, says how many
    // and why, and asks whether caps not counted should fill them (AnswerStockShortfall).
    void createMosaic();
    // The creation itself, under the command lock.
    void makeMosaic();
    // "Check Color Range" / "Color Range": the project's and the library's charts, for the viewer.
    void showColorRange();
    // "Quick Save" / "Quick Load": the whole project to and from "TempMosaic.Prj" in the user's folder.
    void quickSave();
    void quickLoad();

    // Shows the window and writes "fnewprojectADV_<page>_<caption>.png" of each page but the
    // hidden one into `folder`, with a picture framed (an embedded one when there is none yet) and
    // its cells previewed. Returns the files. Throws what the preview or writing throws
    // (app/wizard_screenshots.cpp).
    QStringList writePagePictures(const QString& folder);

signals:
    // The colour range charts drawn by showColorRange.
    void colorRangeReady(const ColorRangeCharts& charts);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void connectPages();
    // The page `step` places away among the shown ones (-1 back, +1 next), or -1 when there is none.
    int shownPageFrom(int step) const;
    // Runs a control's action under the general error handler.
    void guarded(const std::function<void()>& action);
    // SizeUpdate, AutoCropRect, ShowCropFrame: what every size control does.
    void sizeChangedByControl();
    // The cell preview page in front, then RunCellPreview(0).
    void previewFromPage();
    void showSizeTexts();
    void showMainPicture();
    PictureTarget& mainPicture();

    AppContext& ctx_;
    MainImagePage* mainImagePage_;
    CapLibPage* capLibPage_;
    SizePage* sizePage_;
    CropPage* cropPage_;
    CellPreviewPage* cellPreviewPage_;
    RenderPage* renderPage_;
    PriorityPage* priorityPage_;
    bool listsFilled_ = false;
    QByteArray mainPictureBytes_;  // the main picture as its file holds it, or the embedded one
    QString mainPictureName_;      // its file, for errors
    QElapsedTimer RenderStopwatch;
};
