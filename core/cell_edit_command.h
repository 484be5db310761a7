// One cell edit as a step of an undo stack: the tile picker's choice or one press of the tile pen;
// the cells one drag of the pen passes over join into a single step.
#pragma once

#include "core/cell_edit.h"

#include <QUndoCommand>
#include <functional>
#include <vector>

class CellEditCommand : public QUndoCommand {
public:
    // Called after the cell at the place changed (done, undone or redone), to repaint it.
    using Repaint = std::function<void(QPoint place)>;

    // The edit that puts `after` into the cell at the place; the stack does it when the command is
    // pushed (redo). `text` names the step in the Edit menu. Edits carrying the same non-zero
    // `stroke` (one drag of the pen) are merged by the stack into the step pushed just before
    // them; 0 makes a step of its own. Throws CorvaneError from the constructor when the place
    // names no cell in use or the tile is not in the library, so a failing edit never reaches the
    // stack.
    CellEditCommand(TMosaicProject& project, TTilelib& lib, QPoint place, const CellTile& after, Repaint repaint,
                    const QString& text, int stroke = 0);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    // The first cell of the step, what it held and what it got.
    QPoint place() const { return edits_.front().place; }
    const CellTile& before() const { return edits_.front().before; }
    const CellTile& after() const { return edits_.front().after; }
    // How many cell edits the step holds (more than one for a pen drag).
    int editCount() const { return int(edits_.size()); }

private:
    struct Edit {
        QPoint place;
        CellTile before;
        CellTile after;
    };

    TMosaicProject& project_;
    TTilelib& lib_;
    std::vector<Edit> edits_;   // in the order they were made; undone backwards
    Repaint repaint_;
    int stroke_;
};

// "Tile 12 into cell 3, 4": the Edit menu's name of a step.
QString cellEditText(QPoint place, const CellTile& after);
