/*
 * Places secondary windows in front of their parent. A dynamic "placed" property records that a
 * window was already sized and centred.
 */
#include "app/window_placement.h"

#include <QWidget>

void centreOnParent(QWidget* window)
{
    if (QWidget* main = window->parentWidget())
        window->move(main->geometry().center() - QPoint(window->width() / 2, window->height() / 2));
}

void showInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void showCentredInFront(QWidget* window)
{
    if (!window->property("placed").toBool()) {
        window->setProperty("placed", true);
        // The window is sized first, so that centring uses its real width and height.
        window->adjustSize();
        centreOnParent(window);
    }
    showInFront(window);
}
