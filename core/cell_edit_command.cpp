#include "core/cell_edit_command.h"

CellEditCommand::CellEditCommand(TMosaicProject& project, TTilelib& lib, QPoint place, const CellTile& after,
                                 Repaint repaint, const QString& text)
    : QUndoCommand(text), project_(project), lib_(lib), place_(place), before_(cellTileOf(cellAt(project, place))),
      after_(after), repaint_(std::move(repaint))
{
    checkLibraryTile(lib, after.TileID);
}

void CellEditCommand::redo()
{
    SetCellTile(project_, lib_, place_, after_);
    if (repaint_) repaint_(place_);
}

void CellEditCommand::undo()
{
    SetCellTile(project_, lib_, place_, before_);
    if (repaint_) repaint_(place_);
}

QString cellEditText(QPoint place, const CellTile& after)
{
    return QStringLiteral("Tile %1 into %2").arg(after.TileID).arg(cellPlaceText(place));
}
