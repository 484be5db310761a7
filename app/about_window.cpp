/*
 * Builds the about dialog as one column: the program icon beside the name and version text, the
 * title picture scaled down, the picture credits read from the program's resources, and a row of
 * buttons. The homepage and forum buttons pass their addresses to openForUser through the stored
 * context, so a desktop that cannot open them leads to a message. showAbout brings this one dialog
 * to the front each time instead of making a new one.
 */
#include "app/about_window.h"

#include "app/title_picture.h"
#include "app/window_placement.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString pictureCredits()
{
    QFile file(QStringLiteral(":/app/CREDITS.txt"));
    // A missing or unreadable resource leaves the credits box empty rather than raising an error.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

AboutWindow::AboutWindow(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint), ctx_(ctx)
{
    setObjectName(QStringLiteral("fabout"));
    setWindowTitle(kCaption);
    setModal(false);

    auto* icon = new QLabel;
    icon->setPixmap(programIcon().pixmap(48, 48));
    auto* name = new QLabel(QStringLiteral("<b style='font-size:16pt'>Corvane</b><br>V19.11<br>Released Feb.2019"));
    name->setObjectName(QStringLiteral("LabelVersion"));
    auto* head = new QHBoxLayout;
    head->addWidget(icon);
    head->addWidget(name, 1);

    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("ImagePicture"));
    // Scaled to fit within 320 by 240 while keeping its proportions, so a 640 by 400 picture
    // becomes 320 by 200.
    picture->setPixmap(QPixmap::fromImage(titlePicture().scaled(320, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    picture->setAlignment(Qt::AlignCenter);

    auto* credits = new QPlainTextEdit(pictureCredits());
    credits->setObjectName(QStringLiteral("MemoCredits"));
    credits->setReadOnly(true);
    credits->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    ButtonClose = new QPushButton(QStringLiteral("Close"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonHomepage = new QPushButton(QStringLiteral("Visit Homepage"));
    ButtonHomepage->setObjectName(QStringLiteral("ButtonHomepage"));
    ButtonForum = new QPushButton(QStringLiteral("Visit forum"));
    ButtonForum->setObjectName(QStringLiteral("ButtonForum"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonHomepage);
    buttons->addWidget(ButtonForum);
    // The stretch pushes Close to the right edge, away from the two web buttons.
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);

    auto* column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addWidget(picture);
    // Stretch factor 1 gives the credits whatever height the fixed-size window leaves over.
    column->addWidget(credits, 1);
    column->addLayout(buttons);
    setFixedSize(354, 371);

    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ButtonHomepage, &QPushButton::clicked, this, [this] { openForUser(ctx_, kWebsiteAddress); });
    connect(ButtonForum, &QPushButton::clicked, this, [this] { openForUser(ctx_, kForumAddress); });
}

void AboutWindow::showAbout()
{
    showInFront(this);
}
