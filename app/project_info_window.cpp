/*
 * Builds a fixed-size tool window holding a read-only, unwrapped text box and a Close button, and,
 * when the context has a command host, adds a "Project Info" command to its project info page. The
 * command fills the text from the current project and its tile library's configuration, then shows
 * the window centred in front. FillProjectInfo can also run alone, filling the text without
 * showing anything.
 */
#include "app/project_info_window.h"

#include "app/command_host.h"
#include "app/window_placement.h"
#include "core/project_info.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ProjectInfoWindow::ProjectInfoWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), ctx_(ctx)
{
    setObjectName(QStringLiteral("fprojectInfo"));
    setWindowTitle(kCaption);

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    ButtonClose = new QPushButton(QStringLiteral("Close"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Mosaic Detail ")));
    column->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    column->addLayout(buttons);
    setFixedSize(391, 273);

    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::hide);
    // Without a command host no command is added; projectInfo can still be called directly.
    if (CommandHost* host = ctx_.commandHost) {
        host->addPageCommand(CommandHost::kPageProjectInfo, QStringLiteral("btProjectInfo"),
                             QStringLiteral("Project Info"), [this] { projectInfo(); });
    }
}

void ProjectInfoWindow::projectInfo()
{
    FillProjectInfo();
    showCentredInFront(this);
}

void ProjectInfoWindow::FillProjectInfo()
{
    // The free function returns the lines, joined here into one text. It dereferences mproject and
    // mtilelib, so both must exist whenever this runs.
    Memo1->setPlainText(::FillProjectInfo(*ctx_.state.mproject, ctx_.state.mtilelib->cfg).join(QLatin1Char('\n')));
}
