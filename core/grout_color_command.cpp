/*
 * An undoable grout change: the constructor saves the colour and background flag, redo sets the
 * new colour with the main-image background off, and undo restores both.
 */
#include "core/grout_color_command.h"

GroutColorCommand::GroutColorCommand(TRenderOption& options, TAlphaColor colour, Redraw redraw, const QString& text)
    : QUndoCommand(text), options_(options), colourBefore_(options.GroutColor),
      mainImageBefore_(bool(options.MainImageBackground)), colourAfter_(colour), redraw_(std::move(redraw))
{
}

void GroutColorCommand::set(TAlphaColor colour, bool mainImageBackground)
{
    options_.GroutColor = colour;
    options_.MainImageBackground = mainImageBackground;
    // Skipped when no redraw function was given.
    if (redraw_) redraw_();
}

void GroutColorCommand::redo() { set(colourAfter_, false); }

void GroutColorCommand::undo() { set(colourBefore_, mainImageBefore_); }
