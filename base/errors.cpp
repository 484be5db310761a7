/*
 * Formats "<path>: <problem>" and throws it as CorvaneError.
 */
#include "base/errors.h"

void throwFileError(const QString& path, const QString& problem)
{
    throw CorvaneError(QStringLiteral("%1: %2").arg(path, problem));
}
