// The "Add from Tray Photo" window of the library editor: a photo of caps laid out on a tray with
// every cap found circled. A click on a circle leaves the cap out or takes it in again, a click
// beside the caps adds a circle there, dragging a circle moves it and dragging its rim resizes it;
// "Diameter" sets the caps' size and finds them again. "Mark White Card" and a drag frame a white
// card (or any neutral patch) whose colour is the lamp's; without one the tray is taken as
// neutral. "Add N caps" cuts out the chosen caps, takes the lamp's cast out and adds one tile per
// design to edittilelib, with progress and Cancel.
#pragma once

#include "app/app_context.h"
#include "tilelib/tray_adding.h"
#include "tilelib/tray_capture.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// Hit tests of the photo's circles, in photo pixels: the circle whose rim is within `grip` of the
// point (for resizing), else the circle the point lies in (for moving or toggling); -1 for none.
struct CircleHit {
    int index = -1;
    bool onRim = false;
};
CircleHit HitCircle(const std::vector<CapCircle>& circles, QPointF point, double grip);

// The photo fitted into the widget with the circles on it; mouse edits reported through callbacks.
class TrayPhotoView : public QWidget {
public:
    explicit TrayPhotoView(QWidget* parent = nullptr);

    void setPhoto(const QImage& photo);
    std::vector<CapCircle> circles;
    std::vector<bool> chosen;
    double newDiameter = 0;   // a click beside the caps adds a circle of this size
    std::function<void()> changed;
    // While marking, a drag frames the white card instead of editing circles; the frame (photo
    // pixels, inside the photo) is kept until cleared, and `cardMarked` reports it.
    bool markingCard = false;
    QRect card;
    std::function<void()> cardMarked;

    // Photo pixels of a point of the widget, and back.
    QPointF toPhoto(QPointF widgetPoint) const;
    QPointF toWidget(QPointF photoPoint) const;
    double scale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage photo_;
    QImage shown_;    // the photo reduced once to the widget's size
    CircleHit held_;
    QPointF pressedAt_;
    CapCircle before_;
    bool dragged_ = false;
    bool framing_ = false;
};

class TrayPhotoWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Add from Tray Photo");

    TrayPhotoWindow(AppContext& ctx, QWidget* parent);

    // Reads the photo, finds the caps' size and the caps, and shows the window. Throws CorvaneError
    // naming a photo that cannot be read.
    void openPhoto(const QString& path);
    // Finds the caps again at the "Diameter" slider's size.
    void findCaps();
    // The white card framed on the photo (photo pixels): the light is measured on it; an empty
    // rectangle takes the light from the tray again.
    void setWhiteCard(const QRect& card);
    // "Add N caps": the chosen caps cut out, corrected and added as tiles of edittilelib (one per
    // design when "Group caps of one design" is checked). Cancel takes back every tile of this
    // command. The caps added are left out afterwards. Returns what was added.
    TrayAddReport addCaps();
    int chosenCount() const;

    // The light the last "Add N caps" corrected for, as measured on the card or the tray.
    TrayLight light;

    // Called after adding, with what was added (the editor refills its list and counts the caps).
    std::function<void(const TrayAddReport&)> tilesAdded;

    TrayPhotoView* Image_tray;
    QSlider* TrackBar_diameter;
    QLabel* Label_diameter;
    QPushButton* Button_findCaps;
    QPushButton* Button_markCard;   // checkable: the next drag frames the white card
    QPushButton* Button_clearCard;
    QCheckBox* CheckBox_groups;
    QPushButton* Button_addCaps;
    QProgressBar* ProgressBar_capture;
    QPushButton* Button_cancel;
    QPushButton* Button_close;
    QLabel* Label_status;

private:
    void updateCaption();
    void showCard();

    AppContext& ctx_;
    QString photoPath_;
    std::unique_ptr<TilelibCapture> capture_;
    bool busy_ = false;
    bool cancelRequested_ = false;
};
