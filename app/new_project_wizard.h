// The "Create Mosaic Project" window: where a mosaic is made. Six pages (the main picture, the
// cap library, size and pattern, the crop frame, the cell preview, the render options) and a
// "Priority" page that the layout hides. Each page is built in its own file
// (app/wizard_*_page.cpp); the processing sequences are in app/wizard_creation.cpp. The window
// only reads its controls into the core's records and calls the core (core/mosaic_creation.h,
// core/crop_frame.h), so it makes the same mosaic as corvane-cli for the same input.
#pragma once

#include "app/app_context.h"
#include "app/color_range_viewer.h"
#include "app/crop_view.h"
#include "app/picture_view.h"
#include "imaging/crop_frame.h"
#include "core/mosaic_creation.h"
#include "core/render_settings.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QMimeData;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QToolButton;
class ValueTrackBar;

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

    // Builds every page as a window of the main window `parent`, sets the cell-preview draw mode
    // to 10 and registers itself as ctx.windows.fnewprojectADV. Nothing is read from disk until
    // InitWizardLists.
    NewProjectWizard(AppContext& ctx, QWidget* parent);
    ~NewProjectWizard() override;

    // Shows the window modeless in front of the main window, centred on it, on the page shown
    // when it was last hidden.
    void showWizard();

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
    // Redraws Image_ShapeSample for the cap size and CurrentTileShape.
    void DrawShapeSample();
    // Copies the size controls into mproject.cfg, recomputes the sizes, refreshes the size memo and
    // lb_mosaicSize, and sets mproject.SizeChanged.
    void SizeUpdate();
    // The size controls as the core takes them.
    SizeSettings readSizeSettings() const;
    // The "Render Option" page as the core takes it.
    RenderPageSettings readRenderPage() const;
    // Everything a creation needs from the window: sizes, options, the crop frame on mi_org.
    CreationInput creationInput() const;
    int CurrentTileShape = 20;

    // ---- the main picture and the crop frame (app/wizard_main_image_page.cpp, wizard_crop_page.cpp) ----
    // Loads a picture file as the main picture; a missing file does nothing. Throws CorvaneError
    // naming the file when it cannot be read; the picture and frame then stay as they were.
    void LoadMainImageFromFile(const QString& path);
    // The same from encoded bytes (an embedded picture); empty bytes do nothing.
    void LoadMainImageFromStream(const QByteArray& bytes);
    // Runs the open dialog and loads the chosen file.
    void pickMainImage();
    // The automatic frame for the mosaic's aspect; then ShowCropFrame is due.
    void AutoCropRect();
    // Places the frame, ellipse and handles over the crop picture (nothing without a picture).
    void ShowCropFrame();
    // Cuts the framed part of mi_org into mi_crop (nothing without a picture).
    void MakeFullSize();
    TRectF CropRect{0, 0, 0, 0};              // logical units of the fitted picture
    CropCornerArray CropCorners{};
    QImage mi_Zoom;  // mi_org fitted into the crop picture at the display scale; the frame is drawn on it
    // The fitted picture's logical size (W, H).
    QSizeF fittedPictureSize() const;

    // ---- processing (app/wizard_creation.cpp) ----
    // Cell layout and colour sampling; mode 0 draws the cell preview, 1 the main window, 3 nothing.
    void RunCellPreview(int mode);
    // Options, masks, colour sampling and the tile search; sets Rendered.
    void PrepareAndSearch();
    // SizeUpdate, PrepareAndSearch, then the photo mosaic on the main window with `pbar`.
    void RenderProject(QProgressBar* pbar);
    // " Create Mosaic >>>". After a mosaic made within the stock that left cells empty, says how many
    // and why, and asks whether caps not counted should fill them (FillStockRest).
    void createMosaic();
    // "Check Color Range" / "Color Range": the project's and the library's charts, for the viewer.
    void showColorRange();
    int CellPreviewDrawMode = 10;
    int PriorityDrawMode = 40;

    // Writes "fnewprojectADV_<page>_<caption>.png" of each page (a picture framed and its cells
    // previewed), "fColorRangeViewer.png" with both charts, "Form1_created.png", the main window
    // after " Create Mosaic >>>" with the controls as they are, and that mosaic at 900 pixels,
    // "fnewprojectADV_mosaic.jpg", into `folder`. Returns the files.
    // Throws what the creation or writing throws (app/wizard_screenshots.cpp).
    QStringList writePictures(const QString& folder);

    // ---- hidden "Priority" page (app/wizard_priority_page.cpp) ----
    void quickSave();
    void quickLoad();
    // The level the pressed button stands for (0 when none is pressed).
    int selectedPriorityLevel() const;

    // ---- controls by their design names ----
    QTabWidget* PageControl;
    // "Main Image"
    PictureView* npa_mainimageOV;
    QPushButton* bt_pickImage;
    // "Cap Lib"
    QListWidget* lb_imgliblist;
    QListWidget* lb_imgliblist_fullname;
    QLabel* Lb_tileLibCount;
    PictureView* Img_imglibpreview;
    QPushButton* bt_checkColorRange;
    // "Size and Pattern"
    QTabWidget* TabPattern;
    QListWidget* lbPatterns;
    QListWidget* lbPatterns_fullname;
    PictureView* Img_patternov;
    QDoubleSpinBox* SpinBox_horzGap;
    QDoubleSpinBox* SpinBox_vertgap;
    QSpinBox* sbhcc;
    QSpinBox* sbvcc;
    QListWidget* ListBox1;
    QSpinBox* sb_circleCount;
    QDoubleSpinBox* sb_rstart;
    QDoubleSpinBox* sb_rinc;
    QDoubleSpinBox* sb_cellSpace;
    QSpinBox* sb_commonDivisor;
    QDoubleSpinBox* sb_rotateStart;
    QDoubleSpinBox* sb_rotatestep;
    QDoubleSpinBox* sbcellwd;
    PictureView* Image_ShapeSample;
    QComboBox* C_MosaicUnit;
    QDoubleSpinBox* E_MosaicPPI;
    QRadioButton* rb_canvas4000;
    QRadioButton* rb_canvas6000;
    QRadioButton* rb_canvas8000;
    QPlainTextEdit* Memo_sizeinfo;
    QPushButton* bt_updatePreview;
    // "Mainimage Crop"
    QPushButton* bt_loadPicture;
    QPushButton* bt_autoCrop;
    QPushButton* bt_cropPreview;
    QDoubleSpinBox* sb_SrcColorEnhance;
    QLabel* lb_miSize;
    QLabel* lb_mosaicSize;
    CropView* Img_maincrop;
    PictureView* Image_maincropPV;
    // "Cell Preview"
    QPushButton* bt_cellPreview;
    QPushButton* bt_fullSize;
    QPushButton* bt_colorRange;
    QLabel* Label_timecost1;
    QProgressBar* pbar2;
    QScrollArea* ScrollBox_cellpreview;
    PictureView* Image_CellPreview;
    QPushButton* bt_cellpreview_QS;
    QPushButton* bt_cellpreview_QL;
    // "Render Option"
    QRadioButton* rb_scanline;
    QRadioButton* rb_randomStart;
    QCheckBox* cb_dither;
    ValueTrackBar* TrackBar_dither;
    QLabel* Label_ditherLevel;
    QCheckBox* cb_useAllTiles;
    QCheckBox* cb_limitMaxCount;
    QSpinBox* SpinBox_RepeatMax;
    QCheckBox* cb_limitRepeatRadius;
    QSpinBox* SpinBox_repeatRadius;
    QCheckBox* cb_useStock;
    QRadioButton* rb_lightRgbMatch;
    QRadioButton* rb_rgbMatch;
    ValueTrackBar* tb_labWeight;
    ValueTrackBar* tb_rgbWeight;
    ValueTrackBar* tb_randomLevel;
    QLabel* lb_randomlevel;
    QCheckBox* cb_enableColorEnhance;
    ValueTrackBar* tb_coloradj;
    QLabel* Lb_colorenhance;
    QCheckBox* cb_enableAlphaBlend;
    ValueTrackBar* tb_alphablend;
    QLabel* lb_alphablend;
    QRadioButton* rb_mainImageBackground;
    QRadioButton* rb_groutBackground;
    QComboBox* colorpicker1;
    QRadioButton* rb_transparentCell;
    QRadioButton* rb_fillCellColor;
    QRadioButton* rb_matchSignature;
    QRadioButton* rb_matchLook;
    QRadioButton* rb_ditherRightDown;
    QRadioButton* rb_ditherOpen;
    QPushButton* ButtonStartMosaic;
    QLabel* Label_timecost2;
    QProgressBar* pbar1;
    // "Priority"
    QButtonGroup* priorityLevels;
    QRadioButton* rb_showNumber;
    QRadioButton* rb_showColor;
    QPushButton* bt_priorityReset;
    QScrollArea* ScrollBox_priority;
    PictureView* Image_Priority;
    QPushButton* bt_quickSave;
    QPushButton* bt_quickLoad;

signals:
    // The colour range charts drawn by showColorRange.
    void colorRangeReady(const ColorRangeCharts& charts);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildMainImagePage();
    QWidget* buildCapLibPage();
    QWidget* buildSizePage();
    QWidget* buildCropPage();
    QWidget* buildCellPreviewPage();
    QWidget* buildRenderPage();
    QWidget* buildPriorityPage();
    void connectSizeBindings();

    // Runs a control's action under the general error handler.
    void guarded(const std::function<void()>& action);
    // SizeUpdate, AutoCropRect, ShowCropFrame: what every size control does.
    void sizeChangedByControl();
    void showSizeTexts();
    void showMainPicture();
    void onCropPressed(QPointF p);
    void onCropMoved(QPointF p);
    void onCropReleased();
    void onCellPreviewPressed(QPointF p);
    void onPriorityPressed(QPointF p);
    void redrawPriorityMap();
    void setCropRect(const TRectF& r);
    // A picture file among dropped URLs, or "".
    static QString droppedPicture(const QMimeData* data);
    PictureTarget& mainPicture();

    AppContext& ctx_;
    bool listsFilled_ = false;
    bool cornerDrag_ = false;
    int dragCorner_ = -1;
    bool frameDrag_ = false;
    TPointF dragLast_{0, 0};
    QElapsedTimer RenderStopwatch;
    PictureViewTarget cellPreviewTarget_;
    PictureViewTarget priorityTarget_;
};
