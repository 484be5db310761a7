// One cell edit as a step of an undo stack: the tile picker's choice or one press of the tile pen.
#pragma once

#include "core/cell_edit.h"

#include <QUndoCommand>
#include <functional>

class CellEditCommand : public QUndoCommand {
public:
    // Called after the cell at the place changed (done, undone or redone), to repaint it.
    using Repaint = std::function<void(QPoint place)>;

    // The edit that puts `after` into the cell at the place; the stack does it when the command is
    // pushed (redo). `text` names the step in the Edit menu. Throws CorvaneError from the
    // constructor when the place names no cell in use or the tile is not in the library, so a
    // failing edit never reaches the stack.
    CellEditCommand(TMosaicProject& project, TTilelib& lib, QPoint place, const CellTile& after, Repaint repaint,
                    const QString& text);

    void redo() override;
    void undo() override;

    QPoint place() const { return place_; }
    const CellTile& before() const { return before_; }
    const CellTile& after() const { return after_; }

private:
    TMosaicProject& project_;
    TTilelib& lib_;
    QPoint place_;
    CellTile before_;
    CellTile after_;
    Repaint repaint_;
};

// "Tile 12 into cell 3, 4": the Edit menu's name of a step.
QString cellEditText(QPoint place, const CellTile& after);
