/*
 * Turns picker and pen clicks into steps on the project's shared undo stack and keeps the Edit
 * menu's Undo and Redo actions in step with that stack. Each edit, undo and redo runs inside
 * ctx.commands.change, so nothing happens while a long operation holds the project. After each
 * step, remember stores a fingerprint of the mosaic and its library. forgetReplacedMosaic compares
 * that fingerprint with the current mosaic and drops the steps when they differ. Each pen drag
 * gets a stroke number, which is handed to every edit command made during it.
 */
#include "app/cell_editing.h"

#include "core/cell_edit_command.h"
#include "core/cell_repaint.h"
#include "core/render_view.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

CellEditing::CellEditing(AppContext& ctx, QWidget* main) : QObject(main), ctx_(ctx)
{
    setObjectName(QStringLiteral("CellEditing"));
    EditUndo = new QAction(QStringLiteral("Undo"), this);
    EditUndo->setObjectName(QStringLiteral("EditUndo"));
    EditUndo->setShortcut(QKeySequence::Undo);
    EditRedo = new QAction(QStringLiteral("Redo"), this);
    EditRedo->setObjectName(QStringLiteral("EditRedo"));
    // Both the Windows and the Mac/Linux habit.
    EditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    EditUndo->setEnabled(false);
    EditRedo->setEnabled(false);
    QUndoStack& steps = stack();
    connect(&steps, &QUndoStack::canUndoChanged, EditUndo, &QAction::setEnabled);
    connect(&steps, &QUndoStack::canRedoChanged, EditRedo, &QAction::setEnabled);
    // Every step (also the grout colour's) leaves the cells as the next step expects them.
    connect(&steps, &QUndoStack::indexChanged, this, [this] { remember(); });
    connect(&steps, &QUndoStack::undoTextChanged, this, [this](const QString& text) {
        // An empty text means there is nothing to undo; otherwise the step's own text follows the
        // word.
        EditUndo->setText(text.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + text);
    });
    connect(&steps, &QUndoStack::redoTextChanged, this, [this](const QString& text) {
        EditRedo->setText(text.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + text);
    });
    // Both actions run under runCommand, so an error thrown by a step becomes a message instead of
    // escaping the slot.
    connect(EditUndo, &QAction::triggered, this, [this] { runCommand(ctx_.messages, [this] { undo(); }); });
    connect(EditRedo, &QAction::triggered, this, [this] { runCommand(ctx_.messages, [this] { redo(); }); });

    EditMenu = new QMenu(kMenuEdit, main);
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditMenu->addAction(EditUndo);
    EditMenu->addAction(EditRedo);
    // Before the menu shows, so that it never offers the steps of a mosaic that was replaced.
    connect(EditMenu, &QMenu::aboutToShow, this, &CellEditing::forgetReplacedMosaic);
    if (auto* window = qobject_cast<QMainWindow*>(main)) {
        // Beside the project menu, as editing menus stand.
        const QList<QAction*> menus = window->menuBar()->actions();
        // Inserted before the second top-level menu, that is, right after the first; with fewer
        // than two menus a null position appends it at the end.
        window->menuBar()->insertMenu(menus.size() > 1 ? menus[1] : nullptr, EditMenu);
    }
    addShortcutsTo(main);
}

void CellEditing::addShortcutsTo(QWidget* w)
{
    w->addAction(EditUndo);
    w->addAction(EditRedo);
}

bool CellEditing::edit(QPoint place, const CellTile& tile)
{
    return ctx_.commands.change([&] {
        // Within a stroke the cells already differ from the last step: the stroke's own edits.
        if (stroke_ == 0) forgetReplacedMosaic();
        CoreState& st = ctx_.state;
        // The command checks the place and the tile before it reaches the stack.
        auto* command = new CellEditCommand(*st.mproject, *st.mtilelib, place, tile,
                                            [this](QPoint p) { repaintCell(p); }, cellEditText(place, tile), stroke_);
        // QUndoStack::push performs the command at once by calling its redo, so the cell changes
        // and repaints here.
        stack().push(command);
        // Stores the fingerprint of the cells as this edit left them, which the next
        // forgetReplacedMosaic compares against.
        remember();
    });
}

void CellEditing::beginStroke()
{
    forgetReplacedMosaic();
    // Stroke numbers start at 1 and only grow, so 0 stays free to mean no open stroke and no two
    // drags share a number; for example, the third drag gets 3.
    stroke_ = ++lastStroke_;
}

void CellEditing::endStroke()
{
    stroke_ = 0;
}

QPoint CellEditing::cellAtPress(QPointF position) const
{
    // While busy, the cells may be part-way through being made or drawn, so no cell is reported.
    if (ctx_.commands.busy()) return {-1, -1};
    const TMosaicProject& project = *ctx_.state.mproject;
    // The press is in the picture's scaled pixels; the preview scale lets the project map it back
    // to a cell.
    return project.Cell_GetIdByMouse(float(position.x()), float(position.y()), float(project.cfg.PreviewScale));
}

void CellEditing::repaintCell(QPoint place)
{
    PictureTarget* picture = ctx_.mainPicture;
    // With no picture yet, or an empty bitmap, there is nothing to repaint.
    if (!picture || picture->bitmap().isNull()) return;
    const CoreState& st = ctx_.state;
    const double scale = st.mproject->cfg.PreviewScale;
    const TCell& cell = cellAt(*st.mproject, place);
    RepaintViewArea(renderContextOf(ctx_), picture->bitmap(), viewDrawMode(picture->bitmap()), scale,
                    cellReach(st.mproject->cfg, cell, scale));
    // RepaintViewArea drew straight into the bitmap; this call lets the picture show the change.
    picture->bitmapChanged();
}

void CellEditing::undo()
{
    ctx_.commands.change([this] {
        // Checked first, so a replaced mosaic drops its steps and the check below then finds
        // nothing to undo.
        forgetReplacedMosaic();
        if (!stack().canUndo()) return;
        // Closes any open stroke, so a later pen edit does not join a step that was just undone.
        stroke_ = 0;
        stack().undo();
        remember();
    });
}

void CellEditing::redo()
{
    ctx_.commands.change([this] {
        forgetReplacedMosaic();
        if (!stack().canRedo()) return;
        stroke_ = 0;
        stack().redo();
        remember();
    });
}

void CellEditing::forgetReplacedMosaic()
{
    // With an empty stack there is nothing to forget, so the fingerprint is not computed.
    if (stack().count() == 0) return;
    // Any difference between the current and the stored fingerprint counts as a replaced mosaic.
    if (mosaicFingerprint(*ctx_.state.mproject, *ctx_.state.mtilelib) != fingerprint_) ctx_.document.forgetSteps();
}

void CellEditing::remember()
{
    fingerprint_ = mosaicFingerprint(*ctx_.state.mproject, *ctx_.state.mtilelib);
}
