// The "Change Grout Color" window: the colour shown between the tiles, a named colour or any colour
// of the colour dialog, applied by drawing the photo mosaic again with the grout colour as its
// background.
#pragma once

#include "app/app_context.h"
#include "imaging/color_types.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

class GroutColorWindow : public QWidget {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("Change Grout Color");

    // A tool window in front of the main window `parent`; adds
    // "Grout Color" to the main window's "Edit" page.
    GroutColorWindow(AppContext& ctx, QWidget* parent);

    // "Grout Color": the colour box set to the current grout colour, the window shown.
    void groutColor();
    // Label_rgb := "R.. G.. B.." of the colour box's colour.
    void ShowGroutColorValues();
    // "Apply ": the colour box's colour becomes the grout colour and the background (even where
    // the wizard chose the main picture), and the photo mosaic is drawn again on the main window
    // with the status bar's progress; one undo step. Throws what the drawing throws.
    void apply();

    // "Any Color...": the colour dialog, started at the colour box's colour; the colour chosen
    // there is set in the colour box (added when it has no name), for "Apply " like any other.
    void chooseAnyColour();

    // The colour box's colour, and setting it (a colour without a name is added to the box).
    TAlphaColor colour() const;
    void setColour(TAlphaColor colour);
    // For pictures of the window: the mosaic's grout colour shown, nothing changed. Nothing before
    // a mosaic exists.
    void prepareForPictures();

    QComboBox* colorpicker1;
    QLabel* Label_rgb;
    QPushButton* ButtonAnyColor;  // "Any Color..."
    QPushButton* ButtonApply;  // "Apply "
    QPushButton* ButtonClose;  // "Close"

private:
    // The photo mosaic drawn again on the main window in the current grout colour.
    void redrawMosaic();

    AppContext& ctx_;
};
