/*
 * Builds the robot code window and links it to the page functions of robot_code. The page command
 * on "Robotic Assemble" refreshes the mosaic labels and then shows the window. "Single Page Robot
 * Code" refreshes `info` from the page-size boxes, generates the chosen page and puts the text in
 * Memo1. "Save Code" writes whatever Memo1 holds, including hand edits, to a file the user picks.
 * The shared `info` is rebuilt before each generation, so the page range always uses the sizes
 * currently in the boxes.
 */
#include "outputs/robot_code_window.h"

#include "app/command_host.h"
#include "app/named_control.h"
#include "app/window_placement.h"
#include "app/window_progress.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* spinBox(const char* name, int min, int max, int value)
{
    auto* box = named(new QSpinBox, name);
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

// How pages are numbered: from X0 Y0 at the top left, X to the right and Y down.
QPixmap pageNumbering()
{
    // Nine 44 × 31 rectangles step 47 px across and 34 px down from (5, 5). The last one ends at x
    // 143 and y 104, inside the 150 × 110 picture.
    QPixmap picture(150, 110);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const QRect page(5 + x * 47, 5 + y * 34, 44, 31);
            painter.drawRect(page);
            painter.drawText(page, Qt::AlignCenter, QStringLiteral("X%1Y%2").arg(x).arg(y));
        }
    return picture;
}

}  // namespace

RobotCodeWindow::RobotCodeWindow(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    setObjectName(QStringLiteral("frobotcode"));
    setWindowTitle(kCaption);

    Label_hcc = named(new QLabel, "Label_hcc");
    Label_vcc = named(new QLabel, "Label_vcc");
    Label_msize = named(new QLabel, "Label_msize");
    // These ranges match the 1..100 that UpdateRobotPageInfo accepts, so the boxes alone cannot
    // make it throw.
    SpinBox_phcc = spinBox("SpinBox_phcc", 1, 100, 10);
    SpinBox_pvcc = spinBox("SpinBox_pvcc", 1, 100, 10);
    Label1_pagecount = named(new QLabel(QStringLiteral("Total Page Count")), "Label1_pagecount");
    // These boxes allow 0..100 whatever the plan is. A page beyond the mosaic still gives the
    // header, one empty feeder block per tile and the return move.
    SpinBox_Pidx = spinBox("SpinBox_Pidx", 0, 100, 0);
    SpinBox_pidy = spinBox("SpinBox_pidy", 0, 100, 0);
    Button3 = named(new QPushButton(QStringLiteral("Single Page Robot Code")), "Button3");
    Memo1 = named(new QPlainTextEdit, "Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Label_lines = named(new QLabel(QStringLiteral("Lines:")), "Label_lines");
    ProgressBar1 = named(new QProgressBar, "ProgressBar1");
    Button2 = named(new QPushButton(QStringLiteral("Save Code")), "Button2");
    Button5 = named(new QPushButton(QStringLiteral("Exit")), "Button5");
    robotTypes = named(new QListWidget, "robotTypes");
    robotTypes->addItems({QStringLiteral("Single Picker Robot"), QStringLiteral("Double Picker Robot"),
                          QStringLiteral("Quadruple Picker Robot")});
    feederTypes = named(new QListWidget, "feederTypes");
    feederTypes->addItems({QStringLiteral("Standard Pallet 100- C2020 T1616   "),
                           QStringLiteral("Standard Pallet 100- C2020 T1818 ")});
    for (QListWidget* list : {robotTypes, feederTypes}) {
        list->setCurrentRow(0);
        list->setEnabled(false);   // shown for information; the code does not depend on them
        list->setMaximumHeight(70);
    }

    auto* mosaicInfo = new QGroupBox(QStringLiteral("Mosaic Info"));
    auto* infoColumn = new QVBoxLayout(mosaicInfo);
    infoColumn->addWidget(Label_hcc);
    infoColumn->addWidget(Label_vcc);
    infoColumn->addWidget(Label_msize);
    auto* robotInfo = new QGroupBox(QStringLiteral("Robot Info"));
    auto* robotColumn = new QVBoxLayout(robotInfo);
    robotColumn->addWidget(new QLabel(QStringLiteral("Robot Type")));
    robotColumn->addWidget(robotTypes);
    robotColumn->addWidget(new QLabel(QStringLiteral("Feeder Type")));
    robotColumn->addWidget(feederTypes);
    auto* pages = new QGridLayout;
    pages->addWidget(new QLabel(QStringLiteral("Horz Tile Count per page")), 0, 0);
    pages->addWidget(SpinBox_phcc, 0, 1);
    pages->addWidget(new QLabel(QStringLiteral("Vert Tile Count per page")), 1, 0);
    pages->addWidget(SpinBox_pvcc, 1, 1);
    pages->addWidget(Label1_pagecount, 2, 0, 1, 2);
    pages->addWidget(new QLabel(QStringLiteral("PageID X")), 3, 0);
    pages->addWidget(SpinBox_Pidx, 3, 1);
    pages->addWidget(new QLabel(QStringLiteral("PageID Y")), 4, 0);
    pages->addWidget(SpinBox_pidy, 4, 1);
    pages->addWidget(Button3, 5, 0, 1, 2);
    auto* numbering = new QLabel;
    numbering->setPixmap(pageNumbering());

    auto* left = new QVBoxLayout;
    left->addWidget(mosaicInfo);
    left->addWidget(robotInfo);
    left->addLayout(pages);
    left->addWidget(numbering);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(Memo1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label_lines);
    bottom->addWidget(ProgressBar1, 1);
    bottom->addWidget(Button2);
    bottom->addWidget(Button5);
    right->addLayout(bottom);
    auto* row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addLayout(right, 1);
    resize(900, 640);

    // Both commands run through runCommand with the window's message sink. Exit only closes the
    // window.
    connect(Button3, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { singlePageCode(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { saveCode(); }); });
    connect(Button5, &QPushButton::clicked, this, &QWidget::close);

    // The command refreshes the labels before showing the window, so it opens with the current
    // mosaic's counts rather than those of the last time.
    if (CommandHost* host = ctx_.commandHost)
        host->addPageCommand(CommandHost::kPageRoboticAssemble, QStringLiteral("btControlCode"),
                             QStringLiteral("Control Code Generator"),
                             [this] {
                                 UpdateRobotPageInfo();
                                 showInFront(this);
                             },
                             CommandGate::Rendered);
}

void RobotCodeWindow::UpdateRobotPageInfo()
{
    // The result is kept in `info` so that singlePageCode can read the page size back through
    // RobotPageRange.
    info = ::UpdateRobotPageInfo(*ctx_.state.mproject, SpinBox_phcc->value(), SpinBox_pvcc->value());
    Label_hcc->setText(info.hccLine);
    Label_vcc->setText(info.vccLine);
    Label_msize->setText(info.sizeLine);
    Label1_pagecount->setText(info.pageCountLine);
}

void RobotCodeWindow::singlePageCode()
{
    UpdateRobotPageInfo();
    // The lock and the progress bar stay held until the method returns, which covers filling
    // Memo1.
    CommandLock::Hold hold(ctx_.commands);
    WindowProgress progress(ProgressBar1);
    const QStringList code = SinglePageRobotCode(*ctx_.state.mproject, ctx_.state.mtilelib->Count, info,
                                                 SpinBox_Pidx->value(), SpinBox_pidy->value(), progress);
    Memo1->setPlainText(code.join(QLatin1Char('\n')));
    // blockCount counts the blank separator lines too, so this equals the number of generated
    // lines.
    Label_lines->setText(QStringLiteral("Lines: %1").arg(Memo1->document()->blockCount()));
}

void RobotCodeWindow::saveCode()
{
    const QString root = ctx_.state.mproject->cfg.RootPath.str();
    // The dialog starts in the project's root folder when it exists, otherwise in the user project
    // folder.
    const QString start = QFileInfo(root).isDir() ? root : ctx_.state.paths.UserProjectPath;
    const QString name = RobotCodeFileName(SpinBox_Pidx->value(), SpinBox_pidy->value());
    const QString file = ctx_.files.saveFile(this, QStringLiteral("Save Code"), QDir(start).filePath(name),
                                             QStringLiteral("txt (*.txt)"), QStringLiteral("txt"));
    if (file.isEmpty()) return;
    // Memo1's lines are split on '\n' and saved with CR LF. A trailing newline in the editor
    // becomes an empty last line with its own CR LF.
    SaveRobotCode(Memo1->toPlainText().split(QLatin1Char('\n')), file);
}
