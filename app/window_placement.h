// Where the secondary windows appear: in front of the main window, centred on it.
#pragma once

class QWidget;

// Moves `window` so that its centre is on the centre of its parent window (the main window);
// nothing for a window without a parent.
void centreOnParent(QWidget* window);
// Shows `window`, raised in front of the others and active.
void showInFront(QWidget* window);
// Shows `window` centred on its parent window the first time, in front and active; later showings
// keep the place the user moved it to.
void showCentredInFront(QWidget* window);
