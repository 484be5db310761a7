// The one exception type of the core: a message that names the file or value and what is wrong.
#pragma once

#include <QString>
#include <stdexcept>

class CorvaneError : public std::runtime_error {
public:
    explicit CorvaneError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// "<file name>: <problem>", the form every file error takes.
[[noreturn]] void throwFileError(const QString& path, const QString& problem);
