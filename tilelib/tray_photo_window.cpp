/*
 * Shows a tray photo, lets the user edit the detected cap circles and mark a white card, and adds
 * the chosen caps to the tile library being edited. TrayPhotoView draws the photo scaled to fit
 * and centred, with the circles and the card frame over it. Its press, move and release handlers
 * choose, move, resize or add circles, or frame a card, and report back through the changed and
 * cardMarked callbacks. TrayPhotoWindow owns the TilelibCapture that openPhoto makes; it uses it
 * to estimate the diameter and find caps. addCaps then measures the light, cuts each chosen cap,
 * groups the caps and hands them to AddTrayCaps under the command lock, checking Cancel between
 * caps.
 */
#include "tilelib/tray_photo_window.h"

#include "app/named_control.h"
#include "app/window_progress.h"
#include "base/progress.h"
#include "tilelib/tile_library.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Divided by scale() before the hit test, so the grip stays the same on screen: at scale 0.25 it
// covers 24 photo pixels.
constexpr double kGripPixels = 6;    // how near the rim (screen pixels) a press grabs it to resize
// Compared in widget pixels, before any conversion to photo coordinates.
constexpr double kDragPixels = 4;    // a press that moves less than this is a click

// The bar's progress with the window's "Cancel" as the question asked between caps.
class CaptureProgress final : public WindowProgress {
public:
    // Holds a reference to the window's cancelRequested_ flag, so a Cancel click handled during
    // keepAlive is seen at the next cancelled(). The flag is a window member and outlives this
    // local progress object.
    CaptureProgress(QProgressBar* bar, const bool& cancel) : WindowProgress(bar), cancel_(cancel) {}
    bool cancelled() const override { return cancel_; }

private:
    const bool& cancel_;
};

}  // namespace

// A rim within grip beats any inside hit, and among rims the nearest wins. An inside hit is kept
// only while nothing else is held, so the lowest-index containing circle wins unless a rim is
// found. For example, a point inside circle 0 and 3 px from circle 2's rim selects circle 2's rim.
// With no hit, index stays at its default and the callers test it for below zero.
CircleHit HitCircle(const std::vector<CapCircle>& circles, QPointF point, double grip)
{
    CircleHit hit;
    // Only read once a rim hit is held, because the condition checks hit.onRim first.
    double nearest = 0;
    for (size_t i = 0; i < circles.size(); ++i) {
        const double d = std::hypot(point.x() - circles[i].centre.x(), point.y() - circles[i].centre.y());
        const double fromRim = std::abs(d - circles[i].radius);
        if (fromRim <= grip && (hit.index < 0 || !hit.onRim || fromRim < nearest)) {
            hit = {static_cast<int>(i), true};
            nearest = fromRim;
        } else if (d < circles[i].radius && hit.index < 0) {
            hit = {static_cast<int>(i), false};
        }
    }
    return hit;
}

TrayPhotoView::TrayPhotoView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(480, 360);
    setMouseTracking(false);
}

void TrayPhotoView::setPhoto(const QImage& photo)
{
    photo_ = photo;
    shown_ = QImage();
    update();
}

// Fits the whole photo: a 6000 x 4000 photo in a 960 x 600 view gives min(0.16, 0.15) = 0.15,
// drawn 900 x 600 with 30 px margins left and right.
double TrayPhotoView::scale() const
{
    if (photo_.isNull()) return 1;
    return std::min(static_cast<double>(width()) / photo_.width(), static_cast<double>(height()) / photo_.height());
}

// Inverse of toWidget, using the same centring offset, so the two round-trip a point.
QPointF TrayPhotoView::toPhoto(QPointF p) const
{
    const double s = scale();
    const QPointF offset((width() - photo_.width() * s) / 2, (height() - photo_.height() * s) / 2);
    return (p - offset) / s;
}

QPointF TrayPhotoView::toWidget(QPointF p) const
{
    const double s = scale();
    const QPointF offset((width() - photo_.width() * s) / 2, (height() - photo_.height() * s) / 2);
    return p * s + offset;
}

void TrayPhotoView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (photo_.isNull()) return;
    const double s = scale();
    // Truncated and at least 1 so that scaled never gets an empty size; shown_ is rebuilt only
    // when this size changes, and setPhoto clears it.
    const QSize size(std::max(1, static_cast<int>(photo_.width() * s)), std::max(1, static_cast<int>(photo_.height() * s)));
    // A 24-megapixel photo is reduced once per size of the window, not at every repaint.
    if (shown_.size() != size) shown_ = photo_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QPointF origin = toWidget(QPointF(0, 0));
    p.drawImage(origin, shown_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // circles and chosen are parallel vectors; the bound check tolerates chosen being shorter.
    for (size_t i = 0; i < circles.size(); ++i) {
        const bool on = i < chosen.size() && chosen[i];
        const double r = circles[i].radius * s;
        // A dark ring under a bright one: seen on caps of every colour, green ones too.
        p.setPen(QPen(QColor(0, 0, 0, 170), on ? 4.5 : 3.5));
        p.drawEllipse(toWidget(circles[i].centre), r, r);
        p.setPen(on ? QPen(QColor(60, 255, 90), 2) : QPen(QColor(235, 235, 235), 1.5, Qt::DashLine));
        p.drawEllipse(toWidget(circles[i].centre), r, r);
    }
    if (!card.isEmpty()) {
        // White under black dashes: seen on a light card and on a dark tray alike.
        const QRectF framed(toWidget(card.topLeft()), toWidget(QPointF(card.x() + card.width(), card.y() + card.height())));
        p.setPen(QPen(Qt::white, 3));
        p.drawRect(framed);
        p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
        p.drawRect(framed);
        p.drawText(framed.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("White card"));
    }
}

void TrayPhotoView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || photo_.isNull()) return;
    pressedAt_ = event->position();
    dragged_ = false;
    // Latched at the press, so a change of markingCard during a drag does not switch modes halfway
    // through.
    framing_ = markingCard;
    if (framing_) {
        held_ = {};
        return;
    }
    // The hit test runs in photo coordinates, so the screen grip is converted with the current
    // scale.
    held_ = HitCircle(circles, toPhoto(pressedAt_), kGripPixels / scale());
    // The circle as pressed; every move offsets the centre from this start, so steps do not
    // accumulate rounding.
    if (held_.index >= 0) before_ = circles[static_cast<size_t>(held_.index)];
}

void TrayPhotoView::mouseMoveEvent(QMouseEvent* event)
{
    if (framing_ && (event->buttons() & Qt::LeftButton)) {
        const QRectF photoArea(QPointF(0, 0), QSizeF(photo_.size()));
        // Clipped to the photo, then rounded outward to whole pixels and clipped again so the card
        // always lies inside photo_.rect().
        const QRectF framed = QRectF(toPhoto(pressedAt_), toPhoto(event->position())).normalized().intersected(photoArea);
        card = framed.toAlignedRect().intersected(photo_.rect());
        dragged_ = true;
        update();
        return;
    }
    if (held_.index < 0 || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF now = event->position();
    // Small jitter leaves the circle untouched; once past the threshold, dragged_ stays set even
    // if the pointer comes back.
    if (!dragged_ && std::hypot(now.x() - pressedAt_.x(), now.y() - pressedAt_.y()) < kDragPixels) return;
    dragged_ = true;
    CapCircle& c = circles[static_cast<size_t>(held_.index)];
    const QPointF at = toPhoto(now);
    // A rim grip sets the radius to the pointer's distance from the centre, never below 4 photo
    // pixels.
    if (held_.onRim) c.radius = std::max(4.0, std::hypot(at.x() - c.centre.x(), at.y() - c.centre.y()));
    else c.centre = before_.centre + (at - toPhoto(pressedAt_));
    update();
}

void TrayPhotoView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || photo_.isNull()) return;
    if (framing_) {
        // A frame of a pixel or two is a slip, not a card.
        if (card.width() < 3 || card.height() < 3) card = QRect();
        // Card mode ends on any release, including one that left no card.
        framing_ = false;
        markingCard = false;
        dragged_ = false;
        update();
        // The window's setWhiteCard stores the card, unchecks the button and rewrites the status.
        if (cardMarked) cardMarked();
        return;
    }
    if (!dragged_) {
        if (held_.index >= 0) {
            // A click on a circle toggles whether it is chosen; a drag never toggles.
            chosen[static_cast<size_t>(held_.index)] = !chosen[static_cast<size_t>(held_.index)];
        } else if (newDiameter > 0) {
            const QPointF at = toPhoto(event->position());
            if (QRectF(QPointF(0, 0), QSizeF(photo_.size())).contains(at)) {
                circles.push_back(CapCircle{at, newDiameter / 2, 0});
                chosen.push_back(true);
            }
        }
    }
    held_ = {};
    dragged_ = false;
    update();
    // Fires after every left release outside card mode, even when nothing changed, so the caption
    // always follows the chosen count.
    if (changed) changed();
}

TrayPhotoWindow::TrayPhotoWindow(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(ctx)
{
    setObjectName(QStringLiteral("ftrayphoto"));
    setWindowTitle(kCaption);
    resize(960, 720);

    Image_tray = named(new TrayPhotoView, "Image_tray");
    Image_tray->setAccessibleName(QStringLiteral("Tray photo"));
    TrackBar_diameter = named(new QSlider(Qt::Horizontal), "TrackBar_diameter");
    TrackBar_diameter->setAccessibleName(QStringLiteral("Diameter"));
    // Provisional range; openPhoto sets it again from the photo's size.
    TrackBar_diameter->setRange(static_cast<int>(kTrayMinDiameter), 1000);
    Label_diameter = named(new QLabel(QStringLiteral("Diameter:")), "Label_diameter");
    Button_findCaps = named(new QPushButton(QStringLiteral("Find Caps")), "Button_findCaps");
    Button_markCard = named(new QPushButton(QStringLiteral("Mark White Card")), "Button_markCard");
    Button_markCard->setCheckable(true);
    Button_markCard->setToolTip(QStringLiteral("Then drag a frame over a white card or grey patch lying in the same light: "
                                               "its colour is taken as the lamp's"));
    Button_clearCard = named(new QPushButton(QStringLiteral("No Card")), "Button_clearCard");
    Button_clearCard->setEnabled(false);
    CheckBox_groups = named(new QCheckBox(QStringLiteral("Group caps of one design")), "CheckBox_groups");
    CheckBox_groups->setChecked(true);
    Button_addCaps = named(new QPushButton(QStringLiteral("Add 0 caps")), "Button_addCaps");
    ProgressBar_capture = named(new QProgressBar, "ProgressBar_capture");
    Button_cancel = named(new QPushButton(QStringLiteral("Cancel")), "Button_cancel");
    Button_close = named(new QPushButton(QStringLiteral("Close")), "Button_close");
    Label_status = named(new QLabel, "Label_status");
    ProgressBar_capture->hide();
    Button_cancel->hide();

    auto* size = new QHBoxLayout;
    size->addWidget(Label_diameter);
    size->addWidget(TrackBar_diameter, 1);
    size->addWidget(Button_findCaps);
    size->addWidget(Button_markCard);
    size->addWidget(Button_clearCard);
    auto* commands = new QHBoxLayout;
    commands->addWidget(CheckBox_groups);
    commands->addWidget(Label_status, 1);
    commands->addWidget(ProgressBar_capture, 1);
    commands->addWidget(Button_cancel);
    commands->addWidget(Button_addCaps);
    commands->addWidget(Button_close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Image_tray, 1);
    column->addLayout(size);
    column->addLayout(commands);

    Image_tray->changed = [this] { updateCaption(); };
    // The card frame is taken as the white reference as soon as the drag ends.
    Image_tray->cardMarked = [this] { setWhiteCard(Image_tray->card); };
    connect(Button_markCard, &QPushButton::toggled, this, [this](bool on) {
        Image_tray->markingCard = on;
        if (on) Label_status->setText(QStringLiteral("Drag a frame over the white card."));
    });
    connect(Button_clearCard, &QPushButton::clicked, this, [this] { setWhiteCard({}); });
    // Only sets the diameter for circles added by click; finding caps again waits for the release
    // or the button.
    connect(TrackBar_diameter, &QSlider::valueChanged, this, [this](int v) {
        Label_diameter->setText(QStringLiteral("Diameter: %1 px").arg(v));
        Image_tray->newDiameter = v;
    });
    // Dragging the slider and letting go reruns the search at the new diameter.
    connect(TrackBar_diameter, &QSlider::sliderReleased, this, [this] { runCommand(ctx_.messages, [this] { findCaps(); }); });
    connect(Button_findCaps, &QPushButton::clicked, this, [this] { runCommand(ctx_.messages, [this] { findCaps(); }); });
    connect(Button_addCaps, &QPushButton::clicked, this, [this] {
        runCommand(ctx_.messages, [this] { addCaps(); });
        updateCaption();  // the command lock gave the button back enabled; with no cap chosen it is not
    });
    connect(Button_cancel, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
    connect(Button_close, &QPushButton::clicked, this, [this] { hide(); });
    // Lets the command lock disable Add while another long operation runs.
    ctx_.commands.add(Button_addCaps);
}

int TrayPhotoWindow::chosenCount() const
{
    return static_cast<int>(std::count(Image_tray->chosen.begin(), Image_tray->chosen.end(), true));
}

void TrayPhotoWindow::updateCaption()
{
    const int n = chosenCount();
    Button_addCaps->setText(n == 1 ? QStringLiteral("Add 1 cap") : QStringLiteral("Add %1 caps").arg(n));
    // While a long operation holds the command lock, the lock decides.
    if (!ctx_.commands.busy()) Button_addCaps->setEnabled(n > 0);
}

void TrayPhotoWindow::setWhiteCard(const QRect& card)
{
    // Clipped to the current photo; with no photo open, no card can be kept.
    Image_tray->card = capture_ ? card.intersected(capture_->photo().rect()) : QRect();
    Image_tray->markingCard = false;
    {
        // Unchecks the button without emitting toggled, so its handler does not run again and
        // overwrite the status text.
        const QSignalBlocker quiet(Button_markCard);
        Button_markCard->setChecked(false);
    }
    Image_tray->update();
    showCard();
}

void TrayPhotoWindow::showCard()
{
    const QRect& c = Image_tray->card;
    Button_clearCard->setEnabled(!c.isEmpty());
    Label_status->setText(c.isEmpty() ? QStringLiteral("The light is taken from the tray.")
                                      : QStringLiteral("The light is taken from the white card at %1,%2 (%3 x %4).")
                                            .arg(c.x()).arg(c.y()).arg(c.width()).arg(c.height()));
}

void TrayPhotoWindow::openPhoto(const QString& path)
{
    // Built before capture_ is replaced, so if loading throws, the previous photo and capture stay
    // as they were.
    auto capture = std::make_unique<TilelibCapture>(LoadTrayPhoto(path));
    capture_ = std::move(capture);
    photoPath_ = path;
    Image_tray->setPhoto(capture_->photo());
    Image_tray->circles.clear();
    Image_tray->chosen.clear();
    setWhiteCard({});  // a card belongs to its photo
    const QSize size = capture_->photo().size();
    // The maximum is the shorter side times kTrayMaxDiameterShare, but never below the minimum, so
    // the range stays valid on tiny photos.
    TrackBar_diameter->setRange(static_cast<int>(kTrayMinDiameter),
                                std::max(static_cast<int>(kTrayMinDiameter), static_cast<int>(std::min(size.width(), size.height()) * kTrayMaxDiameterShare)));
    const double diameter = capture_->Capture_FindDiameter();
    // With no estimate, the slider starts at an eighth of the height; a 4000 px high photo gives
    // 500.
    TrackBar_diameter->setValue(static_cast<int>(std::lround(diameter > 0 ? diameter : size.height() / 8.0)));
    setWindowTitle(QStringLiteral("%1 - %2").arg(kCaption, QFileInfo(path).fileName()));
    Label_status->setText(diameter > 0 ? QString() : QStringLiteral("No caps found: set their diameter."));
    show();
    raise();
    // The automatic search runs only when a diameter was estimated; otherwise the user sets one
    // first.
    if (diameter > 0) findCaps();
    updateCaption();
}

void TrayPhotoWindow::findCaps()
{
    // Ignored while addCaps runs, since keepAlive may deliver slider or button events meanwhile.
    if (!capture_ || busy_) return;
    NullProgress quiet;
    const std::vector<CapCircle> found = capture_->Capture_FindCaps(TrackBar_diameter->value(), quiet);
    Image_tray->circles = found;
    Image_tray->chosen.assign(found.size(), true);
    if (!found.empty()) {
        // The slider shows the size the caps were found at (the first estimate is only a start),
        // so a later "Find Caps" or a new circle starts from it.
        std::vector<double> diameters;
        for (const CapCircle& c : found) diameters.push_back(2 * c.radius);
        // Median by nth_element; with an even count it takes the upper middle, so diameters 100,
        // 102, 110, 130 give 110.
        std::nth_element(diameters.begin(), diameters.begin() + diameters.size() / 2, diameters.end());
        TrackBar_diameter->setValue(static_cast<int>(std::lround(diameters[diameters.size() / 2])));
    }
    Image_tray->update();
    Label_status->setText(QStringLiteral("%1 caps found").arg(found.size()));
    updateCaption();
}

TrayAddReport TrayPhotoWindow::addCaps()
{
    TrayAddReport report;
    // Returns an empty report without touching the library.
    if (!capture_ || busy_ || chosenCount() == 0) return report;
    busy_ = true;
    cancelRequested_ = false;
    // Declared before the guard below, so the guard runs first on return: the bar hides and busy_
    // clears before the lock is released.
    const CommandLock::Hold hold(ctx_.commands);
    ProgressBar_capture->show();
    Button_cancel->show();
    // Runs on every way out, including cancel and exceptions.
    const auto finish = qScopeGuard([this] {
        ProgressBar_capture->hide();
        Button_cancel->hide();
        busy_ = false;
    });
    CaptureProgress progress(ProgressBar_capture, cancelRequested_);

    std::vector<CapCircle> chosen;
    for (size_t i = 0; i < Image_tray->circles.size(); ++i)
        if (Image_tray->chosen[i]) chosen.push_back(Image_tray->circles[i]);
    TrayCapture capture;
    // Measured from the white card when one is marked, otherwise from the tray around the chosen
    // circles.
    capture.light = capture_->Capture_MeasureLight(chosen, Image_tray->card);
    // Kept in the member for the status line below.
    light = capture.light;
    progress.setRange(static_cast<int>(chosen.size()), QStringLiteral("Cutting out caps"));
    for (size_t i = 0; i < chosen.size(); ++i) {
        progress.setValue(static_cast<int>(i));
        progress.keepAlive();
        // Checked before each cut. The library is touched only after this loop, so a cancel here
        // leaves it unchanged.
        if (progress.cancelled()) {
            Label_status->setText(QStringLiteral("Cancelled: nothing was added."));
            report.cancelled = true;
            return report;
        }
        capture.caps.push_back(capture_->Capture_Cut(chosen[i], capture.light));
    }
    FlagBlurredCaps(capture.caps);
    TTilelib& lib = *ctx_.state.edittilelib;
    // With grouping off, caps are still grouped by look, but no library is passed, so no group is
    // matched to an existing tile.
    const bool group = CheckBox_groups->isChecked();
    capture.groups = GroupCaps(capture.caps, DefaultGroupDistance(), group ? &lib : nullptr);
    report = AddTrayCaps(lib, capture, photoPath_, group, progress);
    // Called with every report, including a cancelled one, so the listener must check
    // report.cancelled.
    if (tilesAdded) tilesAdded(report);
    if (report.cancelled) {
        Label_status->setText(QStringLiteral("Cancelled: nothing was added."));
        return report;
    }
    // The caps added are left out now: "Add" again would count them into the stock twice.
    Image_tray->chosen.assign(Image_tray->circles.size(), false);
    Image_tray->update();
    updateCaption();
    int flagged = 0;
    // A cap counts once even if it is both overexposed and blurred.
    for (const CapturedCap& c : capture.caps) flagged += (c.overexposed || c.blurred) ? 1 : 0;
    Label_status->setText(QStringLiteral("Added %1 tiles from %2 caps%3; light cast red %4, green %5, blue %6 (from the %7)")
                              .arg(report.added).arg(chosen.size())
                              .arg(flagged ? QStringLiteral(" (%1 overexposed or blurred)").arg(flagged) : QString())
                              .arg(light.cast[0], 0, 'f', 2).arg(light.cast[1], 0, 'f', 2).arg(light.cast[2], 0, 'f', 2)
                              .arg(light.fromReference ? QStringLiteral("white card") : QStringLiteral("tray")));
    // Caps that did not fit because the library was full are reported as a warning, after the
    // status line.
    if (report.notAddedFull > 0)
        ctx_.messages.warning(QStringLiteral("%1 caps were not added: a library holds at most %2 tiles.")
                                  .arg(report.notAddedFull).arg(kEditorTileLimit));
    return report;
}
