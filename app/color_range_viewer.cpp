/*
 * Lays out a fixed-size white tool window with four pictures in a two-by-two grid, library charts
 * above project charts, each with a caption label. showCharts fills the pictures from a set of
 * charts and brings the window forward.
 */
#include "app/color_range_viewer.h"

#include <QLabel>

namespace {

PictureView* chartPicture(QWidget* parent, const char* name, const QRect& place)
{
    auto* picture = new PictureView(PictureView::Display::Fitted, parent);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setGeometry(place);
    return picture;
}

} // namespace

ColorRangeViewer::ColorRangeViewer(AppContext& /*ctx*/, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fColorRangeViewer"));
    setWindowTitle(kCaption);
    setFixedSize(984, 536);
    // A plain widget paints its palette's window colour only with autoFillBackground set, so
    // without it the white would not show.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Label_library = new QLabel(kLibraryCaption, this);
    Label_library->setObjectName(QStringLiteral("Label_library"));
    Label_library->move(8, 4);
    Label_project = new QLabel(kProjectCaption, this);
    Label_project->setObjectName(QStringLiteral("Label_project"));
    Label_project->move(8, 268);
    Image4 = chartPicture(this, "Image4", QRect(8, 24, 240, 241));
    Image2 = chartPicture(this, "Image2", QRect(257, 24, 720, 240));
    Image3 = chartPicture(this, "Image3", QRect(8, 288, 240, 241));
    Image1 = chartPicture(this, "Image1", QRect(257, 288, 720, 240));
}

void ColorRangeViewer::showCharts(const ColorRangeCharts& charts)
{
    // The project charts are optional and left unchanged when absent, while the library charts are
    // replaced on every call.
    if (charts.projectBands) Image1->setBitmap(*charts.projectBands);
    if (charts.projectWheel) Image3->setBitmap(*charts.projectWheel);
    Image2->setBitmap(charts.libraryBands);
    Image4->setBitmap(charts.libraryWheel);
    show();
    // raise also brings a window that is already open back to the front.
    raise();
}
