// The "Shortage" window: the buy list of a mosaic made within the builder's stock, opened from the
// "Tile count" window, with its CSV and workbook exports.
#pragma once

#include "app/app_context.h"
#include "outputs/shortage_report.h"

#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

class ShortageWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Shortage");

    // A window of its own in front of `parent`.
    ShortageWindow(AppContext& ctx, QWidget* parent);

    // Makes the report of the current mosaic (MakeShortageReport, the window kept alive meanwhile)
    // and lists it: one row per cap, short caps first. Throws what the report throws.
    void showReport();
    // "Export CSV" and "Export Excel": the rows shown, to a file chosen; nothing when cancelled.
    void exportCsv();
    void exportXlsx();

    QTableWidget* ShortageList;
    QLabel* Label_summary;
    QPushButton* Button_exportCsv;
    QPushButton* Button_exportXlsx;

private:
    QString suggestedFile(const QString& name) const;

    AppContext& ctx_;
    std::vector<ShortageRow> rows_;
};
