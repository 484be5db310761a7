// Replays files through a fuzz harness without fuzzing: the test run feeds every seed and every
// past crash file to the same functions the fuzzers drive. Also writes the seed corpora.
//   fuzz_replay NAME DIR...     every file of the folders (missing folders hold nothing)
//   fuzz_replay --seeds DIR     writes the seeds of every harness into DIR/NAME/
#include "fuzz/fuzz_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--seeds")) {
        const int n = WriteFuzzSeeds(args[1]);
        std::printf("%d seeds written into %s\n", n, qPrintable(args[1]));
        return 0;
    }
    FuzzHarness harness = nullptr;
    for (const FuzzHarnessEntry& h : kFuzzHarnesses)
        if (!args.isEmpty() && args[0] == QLatin1String(h.name)) harness = h.run;
    if (!harness) {
        std::fprintf(stderr, "usage: fuzz_replay NAME DIR... | --seeds DIR\n");
        return 2;
    }
    int files = 0, failures = 0;
    for (const QString& dir : args.mid(1))
        for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files, QDir::Name)) {
            if (file.fileName().startsWith(QLatin1Char('.')) || file.suffix() == QLatin1String("md")) continue;
            QFile f(file.filePath());
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "%s: cannot be read\n", qPrintable(file.filePath()));
                ++failures;
                continue;
            }
            const QByteArray bytes = f.readAll();
            ++files;
            try {
                harness(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(file.filePath()), e.what());
                ++failures;
            }
        }
    std::printf("%s: %d files replayed, %d failed\n", qPrintable(args[0]), files, failures);
    return failures == 0 && files > 0 ? 0 : 1;
}
