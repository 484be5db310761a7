/*
 * Opens where the view settings live: a named INI file, or else the user's INI store for the
 * program.
 */
#include "app/view_settings.h"

std::unique_ptr<QSettings> openViewSettings(const QString& file)
{
    if (!file.isEmpty()) return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvane"),
                                       QStringLiteral("Corvane"));
}
