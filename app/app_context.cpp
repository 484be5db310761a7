/*
 * Shared helpers for every window: resolving a command string into what the desktop opens, opening
 * it with a fallback message, running a command under the general error handler, and the
 * rendered-project gate. Open and openForUser both resolve through Target, so the fallback message
 * shows the same full path the desktop was given.
 */
#include "app/app_context.h"

#include "base/errors.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <exception>
#include <new>

namespace {

// A web address, not a path: a scheme of one letter is a drive ("C:/...").
bool isWebAddress(const QString& sCommand)
{
    const QUrl asUrl(sCommand, QUrl::StrictMode);
    // For example, "docs/index.html" has no scheme, so it counts as a path.
    return asUrl.isValid() && asUrl.scheme().size() > 1;
}

} // namespace

QString TMisc::Target(const QString& sCommand)
{
    if (isWebAddress(sCommand)) return sCommand;
    if (QFileInfo(sCommand).isRelative())
        return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(sCommand));
    return sCommand;
}

bool TMisc::Open(const QString& sCommand)
{
    const QString target = Target(sCommand);
    return QDesktopServices::openUrl(isWebAddress(target) ? QUrl(target, QUrl::StrictMode)
                                                          : QUrl::fromLocalFile(target));
}

void openForUser(AppContext& ctx, const QString& target)
{
    if (ctx.openInShell(target)) return;
    const QString full = TMisc::Target(target);
    ctx.messages.information(kOpenByHandMessage.arg(isWebAddress(full) ? full : QDir::toNativeSeparators(full)));
}

bool runCommand(Messages& messages, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const CorvaneError& e) {
        messages.error(e.message());
    } catch (const std::bad_alloc&) {
        messages.error(QStringLiteral("Out of memory: the command was stopped."));
    } catch (const std::exception& e) {
        messages.error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

bool renderedGate(AppContext& ctx)
{
    if (ctx.state.mproject->Rendered) return true;
    ctx.messages.information(kNotRenderedMessage);
    return false;
}
