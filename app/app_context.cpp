#include "app/app_context.h"

#include "base/errors.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <exception>
#include <new>

void TMisc::Open(const QString& sCommand)
{
    const QUrl asUrl(sCommand, QUrl::StrictMode);
    // A scheme of one letter is a drive ("C:/..."), not an address.
    if (asUrl.isValid() && asUrl.scheme().size() > 1) {
        QDesktopServices::openUrl(asUrl);
        return;
    }
    QString path = sCommand;
    if (QFileInfo(path).isRelative()) path = QDir(QCoreApplication::applicationDirPath()).filePath(path);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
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
