// The pixel sizes of a layout from its real sizes: what TMosaicProject::MainSize_Update does to
// the project's configuration, for a copy of it too (the sizes a creation will draw at, known
// before the creation sets them).
#pragma once

#include "core/project_types.h"

// The full-size pixels (from the unit and ppi), the preview canvas whose longer side is
// PreviewBMPsize, PreviewScale and CanvasScale, and the cell plan's scale.
void UpdateMainSizes(TprojectCFG& cfg);
