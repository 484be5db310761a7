/*
 * Turns the render page's control values into a TRenderOption, starting from the defaults.
 */
#include "core/render_settings.h"

TRenderOption ReadRenderOption(const RenderPageSettings& page)
{
    // Starting from the defaults keeps the fields the page has no control for (GrayTiles, gaps).
    TRenderOption o = DefaultRenderOption();
    o.ScanlineSearch = page.scanline;
    o.Dither = page.dither;
    // The track bar's 0..100 becomes a fraction: 75 gives 0.75.
    o.DitherLevel = static_cast<float>(page.ditherPercent / 100.0);
    o.UseAllTiles = page.useAllTiles;
    o.LimitMaxCount = page.limitMaxCount;
    // The conversion truncates toward zero: a spin value of 500.9 stores 500.
    o.MaxCount = static_cast<int32_t>(page.maxCount);
    o.LimitRepeatRadius = page.limitRepeatRadius;
    o.RepeatRadius = static_cast<int32_t>(page.repeatRadius);
    o.DiffRgbOnly = page.rgbMatch;
    o.DiffLabWeight = static_cast<float>(page.labWeight);
    o.DiffRgbWeight = static_cast<float>(page.rgbWeight);
    o.RandomLevel = static_cast<int32_t>(page.randomLevel);
    // An unchecked Enable box stores 0, so this pull and the blend below are off whatever their
    // track bars hold.
    o.ColorAdjust = page.enableColorEnhance ? page.colorEnhance : 0.0;
    o.AlphaBlend = page.enableAlphaBlend ? page.alphaBlend : 0.0;
    o.MainImageBackground = page.mainImageBackground;
    o.GroutColor = page.groutColor;
    return o;
}
