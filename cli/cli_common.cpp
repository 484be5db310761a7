/*
 * Implements the shared CliContext. The CoreState is built lazily under the executable's folder.
 * The first-run install reports through the terminal progress bar and records what it unpacked in
 * the JSON result. say and addFile feed the two output forms: plain lines, or one JSON object.
 * Also maps the --view names to draw modes.
 */
#include "cli/cli_common.h"

#include "content/first_run.h"
#include "core/render_context.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <cstdio>

CoreState& CliContext::state()
{
    // The state is built on the first call only, so a subcommand that never asks for it never
    // creates it.
    if (!state_) state_ = std::make_unique<CoreState>(QCoreApplication::applicationDirPath());
    return *state_;
}

void CliContext::ensureFirstRunContent()
{
    // A local adapter that forwards the installer's display calls to the progress bar. It holds a
    // reference to ctx.progress, which outlives it.
    class Display : public ExtractionDisplay {
    public:
        explicit Display(TerminalProgress& p) : p_(p) {}
        void begin(const QString& caption) override { p_.stage(QStringLiteral("Unpacking ") + caption); }
        void setRange(int m, const QString& l) override { p_.setRange(m, l); }
        void setValue(int v) override { p_.setValue(v); }
        void setLabel(const QString& t) override { p_.setLabel(t); }
        void end() override { p_.finish(); }

    private:
        TerminalProgress& p_;
    } display(progress);
    const FirstRunResult done = InstallFirstRunContent(state().paths, ReadEmbeddedResource, display);
    // The key is set only when something was unpacked, so a run that installs nothing leaves
    // "firstRunInstalled" out of the result.
    if (done.patternsUnpacked || done.libraryUnpacked) {
        QJsonObject installed;
        installed[QStringLiteral("patterns")] = done.patternsUnpacked;
        installed[QStringLiteral("library")] = done.libraryUnpacked;
        result[QStringLiteral("firstRunInstalled")] = installed;
    }
}

void CliContext::say(const QString& line) const
{
    // With --json, stdout carries nothing but the final object.
    if (!json) std::printf("%s\n", line.toLocal8Bit().constData());
}

void CliContext::addFile(const QString& path)
{
    // The array is read out, appended to and stored back. When the key is missing, toArray yields
    // an empty array, so the first file starts the list.
    QJsonArray files = result.value(QStringLiteral("filesWritten")).toArray();
    files.append(path);
    result[QStringLiteral("filesWritten")] = files;
}

int drawModeForView(const QString& view)
{
    if (view == QLatin1String("tile-pic")) return kDrawTilePhotos;
    if (view == QLatin1String("tile-color")) return kDrawTileColor;
    if (view == QLatin1String("tile-id")) return kDrawTileIdColor;
    if (view == QLatin1String("tile-id-plain")) return kDrawTileIdOutline;
    if (view == QLatin1String("source-color")) return kDrawSourceColor;
    if (view == QLatin1String("error")) return kDrawMatchError;
    // Any other name is a usage error listing the accepted names. Those names must stay in step
    // with viewNamesHelp.
    throw UsageError(QStringLiteral("--view must be one of %1, not \"%2\"").arg(viewNamesHelp(), view));
}

QString viewNamesHelp() { return QStringLiteral("tile-pic|tile-color|tile-id|tile-id-plain|source-color|error"); }
