// Where the secondary windows appear.
#pragma once

class QWidget;

// Shows `window` centred on its parent window (the main window) the first time, in front and
// active; later showings keep the place the user moved it to.
void showCentredInFront(QWidget* window);
