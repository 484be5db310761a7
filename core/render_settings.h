// The wizard's "Render Option" page as plain values, and the options record made from them.
#pragma once

#include "core/project_types.h"

// One value per control of the page. Track bars and spin boxes keep the numbers as shown; the
// defaults are the page's initial state.
struct RenderPageSettings {
    bool scanline = false;              // "ScanLine, Top to Bottom, Left to Right" instead of random starts
    bool dither = true;                 // "Enable Dither Rendering "
    double ditherPercent = 100;         // TrackBar_dither, 0..100
    bool useAllTiles = false;
    bool limitMaxCount = true;
    double maxCount = 500;              // SpinBox_RepeatMax
    bool limitRepeatRadius = false;
    double repeatRadius = 1;            // SpinBox_repeatRadius
    bool rgbMatch = false;              // "RGB Match" instead of "Light-RGB Match"
    double labWeight = 0.7950819730758667;   // "Weight of Light Factor"
    double rgbWeight = 0.7950819730758667;   // "Weight of Color Factor"
    double randomLevel = 10;            // "Randomize Level", 1..100
    bool enableColorEnhance = true;     // "Enable Color Enhance"
    double colorEnhance = 0.17;         // tb_coloradj
    bool enableAlphaBlend = true;       // "Enable Alpha Blend"
    double alphaBlend = 0.17;           // tb_alphablend
    bool mainImageBackground = false;   // "Main Image as Background" instead of "Fill by Grout Color"
    TAlphaColor groutColor = 0xFFA9A9A9u;
    bool fillEmptyCells = false;        // "Fill by Original Cell Color" instead of "Transparent Cell"
    bool matchByLook = false;           // "Look from afar" instead of "Signature (design)"
    bool ditherOpen = false;            // "all unfilled neighbours" instead of "right and down (design)"
    bool useStock = false;              // "Use my stock": not a stored option, a choice of the creation
};

// The options record of the page (without fillEmptyCells, which is not stored with a project).
// Whole-number fields take the values truncated. The colour pull and the blend are 0 when their
// "Enable ..." box is unchecked: caps cannot be tinted, so whoever builds the mosaic sees the caps
// as they are. No validation beyond that: the controls keep their values in range.
TRenderOption ReadRenderOption(const RenderPageSettings& page);
