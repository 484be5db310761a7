// The toolkit's colour dialog behind one small interface, so that window tests choose a colour
// the way a user would without a modal dialog.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    // Any colour, starting from `initial`; an invalid QColor when cancelled.
    virtual QColor color(QWidget* parent, const QString& title, QColor initial) = 0;
};

// The toolkit's colour dialog.
class DialogColorChooser final : public ColorChooser {
public:
    QColor color(QWidget* parent, const QString& title, QColor initial) override;
};

// For tests: answers from a queue (cancelled when it is empty) and records the colour each dialog
// would have started from.
class ScriptedColorChooser final : public ColorChooser {
public:
    QColor color(QWidget*, const QString& title, QColor initial) override;

    // Queues the colour the next dialog returns.
    void choose(QColor colour) { answers_.append(colour); }

    QList<QColor> startedFrom;

private:
    QList<QColor> answers_;
};
