// The wizard's "Main Image" page: the welcome text, the loaded picture and the button that picks
// another one.
#pragma once

#include "app/picture_view.h"

#include <QWidget>

class QPushButton;

class MainImagePage : public QWidget {
    Q_OBJECT
public:
    explicit MainImagePage(QWidget* parent = nullptr);

    PictureView* npa_mainimageOV;   // the picture as fitted for the crop page
    QPushButton* bt_pickImage;

signals:
    // "Click to pick one image", or a click on the picture itself.
    void pickRequested();
};
