// How the pages of a PDF work plan land on paper: the page grid, one scale for all of them, the
// margin of neighbouring cells shown around each page, and the sheets being written.
#pragma once

#include "base/progress.h"
#include "core/project_types.h"
#include "core/render_context.h"
#include "outputs/shortage_report.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

inline constexpr int kPdfResolution = 300;   // device units per inch of the sheets

// Device units of a length in millimetres.
inline double pdfMm(double mm) { return mm * kPdfResolution / 25.4; }

// The sheet's bands, millimetres: title lines on top; around a plan, the edge numbers and, outside
// them, the continuation markers.
inline constexpr double kTitleBandMm = 15;
inline constexpr double kRulerBandMm = 5;
inline constexpr double kMarkerBandMm = 5;
inline constexpr double kFurnitureMm = kRulerBandMm + kMarkerBandMm;

// What the builder chose for the PDF.
struct WorkPlanPdfOptions {
    int drawMode = kDrawTileIdColor;  // 30 numbers over the tile colours, 31 over the outlines
    bool symbols = false;             // each cell's symbol in black on white, for printing without colour
    bool realSize = false;            // 1 : 1, on as many sheets as the mosaic needs, with glue overlaps
    // The buy list of a mosaic made within the stock (MakeShortageReport), printed as the last
    // sheet; none for a plan without it.
    std::optional<std::vector<ShortageRow>> shortage;
};

struct WorkPlanPdfLayout {
    TWorkplanCfg pages;      // counts and real size of the PDF's pages (the plan's own, or 1 : 1 tiles)
    double k = 1;            // device units per real unit, the same on every page
    double margin = 0;       // real units shown beyond each edge of a page: its own cells stay whole
    double mmPerUnit = 1;
    bool realSize = false;

    // The real-unit area a page's plan shows: its rectangle grown by the margin.
    QRectF shownArea(int column, int row) const;
    // The page's own rectangle, real units (the rectangle its cells' centres lie in).
    QRectF pageArea(int column, int row) const;
    // "1 : 1" at real size, else the printed size of the mosaic in per cent: "74 %", "8.5 %".
    QString scaleText() const;
};

// Lays the pages out on sheets of `printable` device units (inside the margins). With the plan's
// own pages (cfg from UpdateWorkplanCfg) the scale is the largest at which every page's shown area
// and its furniture fit the width and the plan band; at real size the pages are as large as the
// plan band holds at 1 : 1. Throws CorvaneError when the mosaic has no size or 1 : 1 would need
// more than 2500 sheets.
WorkPlanPdfLayout LayOutWorkPlanPdf(const TMosaicProject& project, const TWorkplanCfg& cfg,
                                    const WorkPlanPdfOptions& options, QSizeF printable);

// The part of a sheet's height the plan takes at most; the legend has the rest.
double WorkPlanPlanBand(const WorkPlanPdfLayout& layout, QSizeF printable);

// Where one page's shown area sits on its sheet: real units to device units.
struct PlanPlacement {
    QRectF shown;      // real units
    QPointF origin;    // device position of shown.topLeft()
    double k = 1;

    QPointF toDevice(double x, double y) const { return origin + QPointF((x - shown.left()) * k, (y - shown.top()) * k); }
    QRectF toDevice(const QRectF& real) const { return QRectF(toDevice(real.left(), real.top()), real.size() * k); }
    QRectF device() const { return toDevice(shown); }
};

// The sheets being written: the painter on the PDF, the printable size, title lines, progress.
class PdfSheets {
public:
    PdfSheets(QPdfWriter& pdf, QPainter& painter, Progress& progress);

    QPainter& painter() { return painter_; }
    double width() const { return width_; }
    double height() const { return height_; }
    int count() const { return sheets_; }

    // Starts a sheet (the first one is open already) and reports it.
    void begin();
    // A bold title line and a smaller line under it, in the title band.
    void title(const QString& title, const QString& subtitle);
    // A bold heading line at `top`; returns the height it takes.
    double heading(const QString& text, double top);

private:
    QPdfWriter& pdf_;
    QPainter& painter_;
    Progress& progress_;
    double width_, height_;
    int sheets_ = 0;
};

// A font of `pointSize` points, bold or not, from the painter's family.
QFont pdfFont(const QPainter& painter, double pointSize, bool bold = false);
