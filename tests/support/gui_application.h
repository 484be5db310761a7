// Text drawing needs fonts, and Qt's font database needs a QGuiApplication: tests that draw text
// call ensureGuiApplication() first (the tests run with QT_QPA_PLATFORM=offscreen).
#pragma once

// Creates the process's QGuiApplication once; later calls do nothing.
void ensureGuiApplication();
