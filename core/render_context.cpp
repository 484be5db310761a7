/*
 * Gathers the process-wide CoreState's drawing inputs into one RenderContext.
 */
#include "core/render_context.h"

#include "core/core_state.h"

RenderContext renderContextOf(const CoreState& state, float screenScale)
{
    // Both pointers are dereferenced, so they must be set; cellErrors stays null.
    return RenderContext{*state.mproject,      *state.mtilelib,         state.RenderOption,
                         state.mi_crop,        state.mi_cropScale,      state.CellShapeMask,
                         state.WorkplanCfg.FontSize, screenScale, state.FillEmptyCells,
                         state.tileBases.get()};
}
