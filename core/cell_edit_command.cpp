#include "core/cell_edit_command.h"

namespace {

// The merge id of pen strokes; steps of their own answer -1 and never merge.
constexpr int kStrokeCommandId = 0x43454c4c;

} // namespace

CellEditCommand::CellEditCommand(TMosaicProject& project, TTilelib& lib, QPoint place, const CellTile& after,
                                 Repaint repaint, const QString& text, int stroke)
    : QUndoCommand(text), project_(project), lib_(lib), repaint_(std::move(repaint)), stroke_(stroke)
{
    edits_.push_back({place, cellTileOf(cellAt(project, place)), after});
    checkLibraryTile(lib, after.TileID);
}

void CellEditCommand::redo()
{
    for (const Edit& e : edits_) {
        SetCellTile(project_, lib_, e.place, e.after);
        if (repaint_) repaint_(e.place);
    }
}

void CellEditCommand::undo()
{
    // Backwards, so that a cell passed over twice in one stroke gets back what it held first.
    for (auto e = edits_.rbegin(); e != edits_.rend(); ++e) {
        SetCellTile(project_, lib_, e->place, e->before);
        if (repaint_) repaint_(e->place);
    }
}

int CellEditCommand::id() const { return stroke_ != 0 ? kStrokeCommandId : -1; }

bool CellEditCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = dynamic_cast<const CellEditCommand*>(other);
    if (!next || next->stroke_ != stroke_ || &next->project_ != &project_) return false;
    // The stack has already done `next`; its edits now belong to this step.
    edits_.insert(edits_.end(), next->edits_.begin(), next->edits_.end());
    setText(QStringLiteral("Tile %1 into %2 cells").arg(edits_.back().after.TileID).arg(edits_.size()));
    return true;
}

QString cellEditText(QPoint place, const CellTile& after)
{
    return QStringLiteral("Tile %1 into %2").arg(after.TileID).arg(cellPlaceText(place));
}
