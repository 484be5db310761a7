/*
 * Builds the start screen: the title picture at a fixed size, a "Version Info" group of lines each
 * led by an icon, and buttons for the website, the forum, free content and starting. Start Mosaic
 * closes the window; Free DLC hides it and emits contentPacksRequested for the content-pack
 * window. Free DLC is shown only in advanced mode or when a content server is set, judged once as
 * the window is built. showInFront centres the window on its parent before bringing it to the
 * front.
 */
#include "app/start_screen_window.h"

#include "app/title_picture.h"
#include "app/window_placement.h"
#include "content/dlc_list.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// One line of the "Version Info" group with a small icon before it.
QWidget* infoLine(const QIcon& icon, const QString& text, bool bold = false)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    // No margins, so the icon and its text sit as tight as the group's other lines.
    row->setContentsMargins(0, 0, 0, 0);
    auto* pic = new QLabel;
    pic->setPixmap(icon.pixmap(16, 16));
    // Bold text is HTML-escaped before it is wrapped in <b>, so a character such as "<" in it
    // shows as itself; other text goes to the label unchanged.
    auto* label = new QLabel(bold ? QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped()) : text);
    row->addWidget(pic);
    row->addWidget(label, 1);
    return line;
}

} // namespace

StartScreenWindow::StartScreenWindow(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ctx_(ctx)
{
    setObjectName(QStringLiteral("fstartscreen"));
    setWindowTitle(kCaption);

    ImageTitle = new QLabel;
    ImageTitle->setObjectName(QStringLiteral("ImageTitle"));
    ImageTitle->setPixmap(QPixmap::fromImage(titlePicture()));
    // The fixed size keeps the layout the same whatever size the title picture has.
    ImageTitle->setFixedSize(640, 480);

    const QIcon cap = programIcon();
    const QIcon info = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    auto* group = new QGroupBox(QStringLiteral("Version Info"));
    group->setObjectName(QStringLiteral("GroupVersionInfo"));
    auto* lines = new QVBoxLayout(group);
    lines->addWidget(infoLine(cap, QStringLiteral("Corvane"), true));
    lines->addWidget(infoLine(info, QStringLiteral("V19.11")));
    lines->addWidget(infoLine(info, QStringLiteral("Feb. 2019")));
    lines->addWidget(infoLine(cap, QStringLiteral("Mosaic Design Toolkit.")));
    lines->addWidget(infoLine(cap, QStringLiteral("Easy to use. Fast render.")));
    lines->addStretch(1);

    ButtonVisitWebsite = new QPushButton(QStringLiteral("Visit Website"));
    ButtonVisitWebsite->setObjectName(QStringLiteral("ButtonVisitWebsite"));
    ButtonVisitForum = new QPushButton(QStringLiteral("Visit Forum"));
    ButtonVisitForum->setObjectName(QStringLiteral("ButtonVisitForum"));
    ButtonFreeDLC = new QPushButton(QStringLiteral("Free DLC"));
    ButtonFreeDLC->setObjectName(QStringLiteral("ButtonFreeDLC"));
    // Offered once a content server is set; --advanced shows it anyway.
    ButtonFreeDLC->setVisible(ctx_.advanced || ContentServerIsSet());
    ButtonStartMosaic = new QPushButton(QStringLiteral("Start Mosaic"));
    ButtonStartMosaic->setObjectName(QStringLiteral("ButtonStartMosaic"));
    ButtonStartMosaic->setDefault(true);

    auto* side = new QVBoxLayout;
    // Stretch 1 gives spare height to the group, keeping the buttons together at the bottom.
    side->addWidget(group, 1);
    side->addWidget(ButtonVisitWebsite);
    side->addWidget(ButtonVisitForum);
    side->addWidget(ButtonFreeDLC);
    side->addSpacing(12);
    side->addWidget(ButtonStartMosaic);

    auto* row = new QHBoxLayout(this);
    row->addWidget(ImageTitle);
    // The picture keeps its fixed size; extra width goes to the side column.
    row->addLayout(side, 1);
    resize(876, 505);

    connect(ButtonStartMosaic, &QPushButton::clicked, this, &QWidget::close);
    connect(ButtonVisitWebsite, &QPushButton::clicked, this, [this] { openForUser(ctx_, kWebsiteAddress); });
    connect(ButtonVisitForum, &QPushButton::clicked, this, [this] { openForUser(ctx_, kForumAddress); });
    connect(ButtonFreeDLC, &QPushButton::clicked, this, [this] {
        // Hidden first, so the always-on-top screen no longer covers the content-pack window that
        // is asked for next.
        hide();
        emit contentPacksRequested();
    });
}

void StartScreenWindow::showInFront()
{
    // Centred before it is shown; the free ::showInFront is qualified because an unqualified name
    // would find this member and call itself.
    centreOnParent(this);
    ::showInFront(this);
}
