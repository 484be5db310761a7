// A change of the grout colour as a step of an undo stack ("Apply " in the grout window).
#pragma once

#include "core/project_types.h"

#include <QUndoCommand>
#include <functional>

class GroutColorCommand : public QUndoCommand {
public:
    // Called after the options changed (done, undone or redone), to draw the mosaic again.
    using Redraw = std::function<void()>;

    // The step that makes `colour` the grout colour of `options` and the grout the background
    // (where the wizard may have chosen the main picture); undoing it brings back both as they
    // were. `text` names the step in the Edit menu.
    GroutColorCommand(TRenderOption& options, TAlphaColor colour, Redraw redraw, const QString& text);

    void redo() override;
    void undo() override;

private:
    void set(TAlphaColor colour, bool mainImageBackground);

    TRenderOption& options_;
    TAlphaColor colourBefore_;
    bool mainImageBefore_;
    TAlphaColor colourAfter_;
    Redraw redraw_;
};
