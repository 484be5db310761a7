// Whole-file reading and writing, and the check that an operation fails naming a file.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// The file's bytes, or empty when it cannot be read.
QByteArray readWholeFile(const QString& path);
// Writes bytes as the whole file (a failed write is a test failure).
void writeWholeFile(const QString& path, const QByteArray& bytes);
// `bytes` with a little-endian 32-bit value stored at offset (a count patched into a stored record).
QByteArray withInt32At(QByteArray bytes, qint64 offset, int32_t value);
// Both files exist with the same bytes; compared in pieces, so files of hundreds of MiB are fine.
bool sameFiles(const QString& a, const QString& b);
// `action` must throw CorvaneError whose message starts with `path` and contains `says`;
// anything else is a test failure.
void expectFileError(const std::function<void()>& action, const QString& path, const QString& says = {});
