/*
 * The "Shortage" window shows the rows from MakeShortageReport in a read-only table, one row per
 * cap, with the cap's thumbnail beside its file name and a label summing the short caps and
 * pieces. showReport rebuilds the rows on each call and keeps them in rows_, so the CSV and Excel
 * buttons export exactly the rows last listed. Both export buttons run their work inside
 * runCommand with the context's messages, and suggestedFile picks the folder where the save dialog
 * starts.
 */
#include "outputs/shortage_window.h"

#include "app/window_placement.h"
#include "app/window_progress.h"
#include "outputs/tile_thumbnail.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Thumbnail side in pixels, used for the icons and, plus 4, for each table row's height.
constexpr int kIconSide = 32;

}  // namespace

ShortageWindow::ShortageWindow(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    setObjectName(QStringLiteral("fshortage"));
    setWindowTitle(kCaption);
    // The column count and labels come from kShortageHeader, the list ShortageFields' fields line
    // up with; showReport adds the rows.
    ShortageList = new QTableWidget(0, kShortageHeader.size());
    ShortageList->setObjectName(QStringLiteral("ShortageList"));
    ShortageList->setHorizontalHeaderLabels(kShortageHeader);
    ShortageList->setIconSize(QSize(kIconSide, kIconSide));
    ShortageList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShortageList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ShortageList->verticalHeader()->hide();
    ShortageList->verticalHeader()->setDefaultSectionSize(kIconSide + 4);
    ShortageList->horizontalHeader()->setStretchLastSection(true);
    Label_summary = new QLabel;
    Label_summary->setObjectName(QStringLiteral("Label_summary"));
    Button_exportCsv = new QPushButton(QStringLiteral("Export CSV"));
    Button_exportCsv->setObjectName(QStringLiteral("Button_exportCsv"));
    Button_exportXlsx = new QPushButton(QStringLiteral("Export Excel"));
    Button_exportXlsx->setObjectName(QStringLiteral("Button_exportXlsx"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label_summary, 1);
    buttons->addWidget(Button_exportCsv);
    buttons->addWidget(Button_exportXlsx);
    auto* column = new QVBoxLayout(this);
    column->addWidget(ShortageList, 1);
    column->addLayout(buttons);
    resize(820, 560);

    connect(Button_exportCsv, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { exportCsv(); }); });
    connect(Button_exportXlsx, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { exportXlsx(); }); });
}

void ShortageWindow::showReport()
{
    {
        // The command lock is held only while the report is searched, in this inner block, and is
        // released before the table is filled. If MakeShortageReport throws, rows_ and the table
        // keep what was shown before.
        CommandLock::Hold hold(ctx_.commands);
        WindowProgress progress(nullptr);
        rows_ = MakeShortageReport(ctx_.state, progress);
    }
    const TTilelib& lib = *ctx_.state.mtilelib;
    // Clearing first, so a second report replaces the rows rather than appending to them.
    ShortageList->setRowCount(0);
    int shortCaps = 0;
    qint64 shortPieces = 0;
    for (const ShortageRow& row : rows_) {
        const int r = ShortageList->rowCount();
        ShortageList->insertRow(r);
        const QStringList fields = ShortageFields(row, lib);
        for (int c = 0; c < fields.size(); ++c) {
            auto* cell = new QTableWidgetItem(fields[c]);
            // Columns 1 (file name) and 6 (substitutes) are text and stay left-aligned; the
            // numeric columns are right-aligned.
            if (c != 1 && c != 6) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ShortageList->setItem(r, c, cell);
        }
        // The icon goes on column 1, the file-name cell the loop above has just created for this
        // row.
        ShortageList->item(r, 1)->setIcon(QIcon(QPixmap::fromImage(TileThumbnail(lib, row.id, kIconSide))));
        // Only rows with shortBy above 0 enter the summary: rows short by 3 and by 5 plus a fully
        // owned row give "2 caps short, 8 pieces to buy".
        if (row.shortBy > 0) {
            ++shortCaps;
            shortPieces += row.shortBy;
        }
    }
    ShortageList->resizeColumnsToContents();
    Label_summary->setText(QStringLiteral("%1 caps short, %2 pieces to buy").arg(shortCaps).arg(shortPieces));
    showInFront(this);
}

QString ShortageWindow::suggestedFile(const QString& name) const
{
    const QString root = ctx_.state.mproject->cfg.RootPath.str();
    // RootPath when it names an existing folder, otherwise the user's project folder, with `name`
    // joined to it.
    return QDir(QFileInfo(root).isDir() ? root : ctx_.state.paths.UserProjectPath).filePath(name);
}

void ShortageWindow::exportCsv()
{
    const QString file = ctx_.files.saveFile(this, QStringLiteral("Export CSV"), suggestedFile(QStringLiteral("Shortage.csv")),
                                             QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
    // A cancelled dialog returns an empty name, and nothing is written.
    if (file.isEmpty()) return;
    ExportShortageCsv(rows_, *ctx_.state.mtilelib, file);
}

void ShortageWindow::exportXlsx()
{
    const QString file = ctx_.files.saveFile(this, QStringLiteral("Export Excel"), suggestedFile(QStringLiteral("Shortage.xlsx")),
                                             QStringLiteral("Excel Workbook (*.xlsx)"), QStringLiteral("xlsx"));
    if (file.isEmpty()) return;
    ExportShortageXlsx(rows_, *ctx_.state.mtilelib, file);
}
