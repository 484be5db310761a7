/*
 * Builds the "Create New Image Lib" tool window and turns its fields into a new empty library. The
 * size controls feed UpdateLibSize, which copies them into size_ and derives sizeHeader_ through
 * the free ::UpdateLibSize, so the size label tracks the current values. Typing a name proposes a
 * new folder. OK runs createLibrary through runCommand: it checks the name and folder, lets
 * CreateNewLibrary refuse a non-empty folder or a declined creation, then builds the library in
 * edittilelib, emits libraryCreated and hides the window.
 */
#include "tilelib/new_library_window.h"

#include "app/named_control.h"
#include "app/window_placement.h"

#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 512;
constexpr int kClientHeight = 333;

// The range is set before the value: a QDoubleSpinBox's default maximum is 99.99, so setting the
// DPI box's 200 first would clamp it before its 0..600 range applied.
QDoubleSpinBox* sizeBox(const char* name, double value, double maximum)
{
    auto* box = named(new QDoubleSpinBox, name);
    box->setDecimals(2);
    box->setRange(0, maximum);
    box->setValue(value);
    return box;
}

}  // namespace

// Every control is made and laid out before any signal is connected. No valueChanged has fired for
// the starting 40 x 40 mm at 200 DPI, so the closing UpdateLibSize call fills size_ and the label.
NewLibraryWindow::NewLibraryWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ctx_(ctx)
{
    setObjectName(QStringLiteral("FnewImglib"));
    setWindowTitle(kCaption);
    setFixedSize(kClientWidth, kClientHeight);

    Label1 = named(new QLabel(QStringLiteral("Tile Lib Name")), "Label1");
    eimglibname = named(new QLineEdit(QStringLiteral("Untitled Image Lib")), "eimglibname");
    Label2 = named(new QLabel(QStringLiteral("Folder")), "Label2");
    Efolder = named(new QLineEdit, "Efolder");
    btSelectfolder = named(new QPushButton(QStringLiteral("Select...")), "btSelectfolder");
    GroupBox1 = named(new QGroupBox(QStringLiteral("Tile Size")), "GroupBox1");
    Label3 = named(new QLabel(QStringLiteral("Width")), "Label3");
    Label4 = named(new QLabel(QStringLiteral("Height")), "Label4");
    SpinBox_cw = sizeBox("SpinBox_cw", 40, 100);
    SpinBox_ch = sizeBox("SpinBox_ch", 40, 100);
    RadioButton_mm = named(new QRadioButton(QStringLiteral("mm")), "RadioButton_mm");
    // Both unit buttons are placed in GroupBox1, so Qt's auto-exclusivity makes them a single
    // choice; mm is the starting unit.
    RadioButton_mm->setChecked(true);
    RadioButton_inch = named(new QRadioButton(QStringLiteral("inch")), "RadioButton_inch");
    Label5 = named(new QLabel(QStringLiteral("Sample Image DPI")), "Label5");
    SpinBox_dpi = sizeBox("SpinBox_dpi", 200, 600);
    LabelImgSize = named(new QLabel(QStringLiteral("Sample Image Size")), "LabelImgSize");
    Image1 = named(new QLabel, "Image1");
    Image1->setPixmap(QPixmap::fromImage(EmptyLibraryPreview()));
    Image1->hide();
    Button3 = named(new QPushButton(QStringLiteral("Cancel")), "Button3");
    Button2 = named(new QPushButton(QStringLiteral("OK")), "Button2");
    // Enter in a field triggers OK.
    Button2->setDefault(true);

    auto* sizes = new QGridLayout(GroupBox1);
    sizes->addWidget(Label3, 0, 0);
    sizes->addWidget(SpinBox_cw, 0, 1);
    sizes->addWidget(RadioButton_mm, 0, 2);
    sizes->addWidget(Label4, 1, 0);
    sizes->addWidget(SpinBox_ch, 1, 1);
    sizes->addWidget(RadioButton_inch, 1, 2);
    sizes->addWidget(Label5, 2, 0);
    sizes->addWidget(SpinBox_dpi, 2, 1);
    sizes->addWidget(LabelImgSize, 3, 0, 1, 3);

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(eimglibname, 0, 1, 1, 2);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Efolder, 1, 1);
    fields->addWidget(btSelectfolder, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(GroupBox1);
    column->addStretch(1);
    column->addLayout(buttons);

    // textEdited fires only on typing, not on setText, so prepareNewLibrary's setText does not
    // trigger this and calls SuggestLibFolder itself.
    connect(eimglibname, &QLineEdit::textEdited, this, [this] { SuggestLibFolder(); });
    for (QDoubleSpinBox* box : {SpinBox_cw, SpinBox_ch, SpinBox_dpi})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { UpdateLibSize(); });
    // Switching the unit toggles both buttons, so UpdateLibSize runs twice; it recomputes from the
    // controls alone, so the second run gives the same result.
    for (QRadioButton* unit : {RadioButton_mm, RadioButton_inch})
        connect(unit, &QRadioButton::toggled, this, [this] { UpdateLibSize(); });
    connect(btSelectfolder, &QPushButton::clicked, this, [this] { selectFolder(); });
    connect(Button2, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { createLibrary(); }); });
    // Cancel only hides: the fields and size_ keep their values for the next showing.
    connect(Button3, &QPushButton::clicked, this, &QWidget::hide);
    ctx_.commands.add(Button2);
    UpdateLibSize();
}

void NewLibraryWindow::showCentred()
{
    centreOnParent(this);
    showInFront(this);
}

void NewLibraryWindow::SuggestLibFolder()
{
    Efolder->setText(::SuggestLibFolder(ctx_.state.paths.UserTilelibPath, eimglibname->text(),
                                        QDateTime::currentDateTime()));
}

void NewLibraryWindow::UpdateLibSize()
{
    // Spin boxes hold Singles: 25.4 mm becomes 25.3999996..., which truncates to 99 pixels at 100 DPI.
    size_.Widthf = static_cast<float>(SpinBox_cw->value());
    size_.Heightf = static_cast<float>(SpinBox_ch->value());
    size_.SizeUnit = RadioButton_inch->isChecked() ? kLibUnitInch : kLibUnitMm;
    size_.DPI = static_cast<float>(SpinBox_dpi->value());
    ::UpdateLibSize(sizeHeader_, size_);
    // The label is built from the derived header, not from the raw spin box values.
    LabelImgSize->setText(LibSizeText(sizeHeader_));
}

void NewLibraryWindow::selectFolder()
{
    // The start folder goes to the chooser as it is: lower-casing it would break it on a
    // case-sensitive file system.
    const QString chosen = ctx_.files.folder(this, QStringLiteral("Select"), ctx_.state.paths.UserTilelibPath);
    // An empty result leaves Efolder unchanged; the path is shown with native separators and
    // converted back in createLibrary.
    if (!chosen.isEmpty()) Efolder->setText(QDir::toNativeSeparators(chosen));
}

void NewLibraryWindow::prepareNewLibrary()
{
    eimglibname->setText(QStringLiteral("Cap Lib"));
    SuggestLibFolder();
}

void NewLibraryWindow::createLibrary()
{
    // Each failed check shows its message and returns before edittilelib is touched, the name
    // being checked before the folder.
    if (eimglibname->text().isEmpty()) {
        ctx_.messages.errorOkCancel(kNoNameMessage);
        return;
    }
    const QString folder = QDir::fromNativeSeparators(Efolder->text());
    if (folder.isEmpty()) {
        ctx_.messages.errorOkCancel(kNoFolderMessage);
        return;
    }
    // False (a non-empty folder or a declined creation) leaves the window open with its fields as
    // typed.
    if (!CreateNewLibrary(folder)) return;

    // The tile count of edittilelib is set to zero before the editor is told about the new
    // library.
    ctx_.state.edittilelib->Count = 0;
    emit libraryCreated();
    hide();
}

bool NewLibraryWindow::CreateNewLibrary(const QString& folder)
{
    const QDir dir(folder);
    if (dir.exists()) {
        // Hidden and system entries count, so a folder holding only hidden files is still refused;
        // "." and ".." are ignored.
        if (!dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            ctx_.messages.warning(kNotEmptyMessage);
            return false;
        }
    } else if (!ctx_.messages.confirm(kCreateFolderQuestion)) {
        return false;
    }
    // Creates the folder with its parents, "source" and "ready", "imagelib.dat" and the placeholder
    // preview; a folder that cannot be made or written is reported by name and edittilelib stays.
    ::CreateNewLibrary(*ctx_.state.edittilelib, folder, eimglibname->text(), size_);
    return true;
}
