/*
 * Builds the render options a new project starts with: every byte is zeroed, then each named field
 * is set.
 */
#include "core/project_types.h"

#include <cstring>

TRenderOption DefaultRenderOption()
{
    TRenderOption o;
    // Zeroing first also clears the padding bytes of the packed 64-byte record, so a project file
    // written from these options holds zeros there.
    std::memset(&o, 0, sizeof o);
    o.UseAllTiles = false;
    o.LimitMaxCount = true;
    o.LimitRepeatRadius = false;
    o.MaxCount = 500;
    o.RepeatRadius = 1;
    o.RandomLevel = 10;
    o.DiffLabWeight = 0.7950819730758667f;
    o.DiffRgbWeight = 0.7950819730758667f;
    o.Dither = true;
    o.DitherLevel = 1.0f;
    o.ScanlineSearch = false;
    o.DiffRgbOnly = false;
    o.MainImageBackground = false;
    o.GroutColor = 0xFFA9A9A9u;  // dark grey
    o.AlphaBlend = 0.17;
    o.ColorAdjust = 0.17;
    o.GrayTiles = false;
    return o;
}
