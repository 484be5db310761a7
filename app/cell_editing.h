// What the tile picker and the tile pen share: cell edits as steps of the project's undo stack
// (the main window's "Edit" menu, Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z), the repaint of an edited cell
// on the main window's picture, and the small pictures of the tile photos.
#pragma once

#include "app/app_context.h"
#include "core/cell_edit.h"
#include "core/tile_thumbnails.h"

#include <QObject>
#include <QPoint>
#include <QUndoStack>

class QAction;
class QMenu;
class QWidget;

class CellEditing : public QObject {
    Q_OBJECT
public:
    inline static const QString kMenuEdit = QStringLiteral("Edit");

    // Adds the "Edit" menu with "Undo" and "Redo" to the main window `main`.
    CellEditing(AppContext& ctx, QWidget* main);

    // Puts `tile` into the cell at `place` as one undo step and repaints the cell; between
    // beginStroke and endStroke the edits join into one step. False, changing nothing, while a long
    // operation holds the project. Throws CorvaneError, changing nothing, when the place names no
    // cell or the tile is not in the library.
    bool edit(QPoint place, const CellTile& tile);
    // One drag of the pen: the cells it passes over become one undo step.
    void beginStroke();
    void endStroke();
    // The cell a press on the main window's mosaic at picture coordinates hits (column, row; row -1
    // an addon cell); (-1, -1) when it hits none, or while a long operation makes or draws the cells.
    QPoint cellAtPress(QPointF position) const;
    // Repaints the part of the main window's picture that the cell covers, in the view the
    // picture shows, as a full redraw would draw it.
    void repaintCell(QPoint place);
    // Undoes or redoes one step; nothing while a long operation runs.
    void undo();
    void redo();
    // Forgets every step when the mosaic they were made on was replaced (a new mosaic made or a
    // project opened): the cells no longer hold what the last step left.
    void forgetReplacedMosaic();

    // Lets the window `w` (the picker, the pen) take the undo and redo shortcuts too.
    void addShortcutsTo(QWidget* w);

    QUndoStack& stack() { return ctx_.document.undoStack(); }
    TileThumbnails& thumbnails() { return thumbnails_; }

    QMenu* EditMenu;
    QAction* EditUndo;
    QAction* EditRedo;

private:
    void remember();

    AppContext& ctx_;
    TileThumbnails thumbnails_;
    int stroke_ = 0;        // the open pen stroke, 0 when none
    int lastStroke_ = 0;
    quint64 fingerprint_ = 0;   // of the mosaic as the last step left it
};
