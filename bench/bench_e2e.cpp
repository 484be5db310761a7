// corvane-cli from picture to file, as a user runs it, with the time of each stage:
//   default  the default mosaic (60 x 60 caps of the supplied library, 4000-pixel JPEG), with all
//            threads and with one, and with an older corvane-cli given by --baseline FILE;
//   100x100  a 100 x 100 mosaic of a 3200-pixel square picture written as PNG, against the classic
//            photomosaic program metapixel on the same picture and the same caps (32-pixel tiles),
//            when metapixel and metapixel-prepare are on the PATH.
// Wall times are whole processes (start, library, picture, search, drawing, writing); each job
// runs twice and the faster run counts. Prints one line per run and these summary lines:
//   e2e: default <ms> ms (one thread <ms> ms, <x>x)[, baseline <ms> ms, <x>x faster]
//   e2e: 100x100 png <ms> ms[, baseline <ms> ms][, metapixel <ms> ms, <x> of its time]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Run {
    double ms = -1;
    QJsonObject stages;  // corvane-cli's "milliseconds"
};

Run runProcess(const QString& program, const QStringList& args, const QString& userDir, bool json)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_USER_DIR"), userDir);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer watch;
    watch.start();
    process.start(program, args);
    process.waitForFinished(-1);
    Run run;
    run.ms = double(watch.nsecsElapsed()) / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "e2e: %s %s failed:\n%s\n", qPrintable(program), qPrintable(args.join(u' ')),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    if (json) run.stages = QJsonDocument::fromJson(process.readAllStandardOutput()).object()[QStringLiteral("milliseconds")].toObject();
    return run;
}

Run best(const QString& program, const QStringList& args, const QString& userDir, bool json = true, int runs = 2)
{
    Run fastest;
    for (int i = 0; i < runs; ++i) {
        const Run r = runProcess(program, args, userDir, json);
        if (fastest.ms < 0 || r.ms < fastest.ms) fastest = r;
    }
    return fastest;
}

void printRun(const char* job, const char* who, const Run& r)
{
    QString stages;
    const char* names[] = {"load", "cellLayout", "cellColors", "readColors", "search", "prepareTiles", "paintTiles", "render", "quality", "encode"};
    for (const char* name : names) {
        const QJsonValue v = r.stages[QLatin1String(name)];
        if (!v.isUndefined()) stages += QStringLiteral(" %1 %2").arg(QLatin1String(name)).arg(v.toDouble());
    }
    std::printf("e2e: %-8s %-12s %6.0f ms wall;%s\n", job, who, r.ms, qPrintable(stages));
}

// A square picture of `side` pixels cut from the middle of `picture` and scaled smoothly.
QImage squarePicture(const QImage& picture, int side)
{
    const int s = std::min(picture.width(), picture.height());
    return picture.copy((picture.width() - s) / 2, (picture.height() - s) / 2, s, s)
        .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--baseline")));
    const QString baseline = at > 0 ? args.value(at + 1) : QString();
    const QString cli = QStringLiteral(CORVANE_CLI_PATH);

    QTemporaryDir work;
    const QString user = work.filePath(QStringLiteral("user"));
    const QString picture = QStringLiteral(CORVANE_SOURCE_DIR "/data/pictures/pngimage_2.png");
    const QString square = work.filePath(QStringLiteral("square3200.png"));
    if (!squarePicture(QImage(picture), 3200).save(square)) {
        std::fprintf(stderr, "e2e: cannot write %s\n", qPrintable(square));
        return 1;
    }
    auto out = [&](const char* name) { return work.filePath(QLatin1String(name)); };
    const QStringList common = {QStringLiteral("mosaic"), QStringLiteral("--json"), QStringLiteral("--seed"), QStringLiteral("7")};
    // The first run unpacks the supplied library and brings everything into the file cache.
    runProcess(cli, common + QStringList{"--picture", picture, "--out", out("warm.jpg")}, user, false);

    const QStringList defaultJob = common + QStringList{"--picture", picture, "--out", out("default.jpg")};
    const Run all = best(cli, defaultJob, user);
    const Run one = best(cli, defaultJob + QStringList{"--threads", "1"}, user);
    printRun("default", "all threads", all);
    printRun("default", "one thread", one);
    Run before;
    if (!baseline.isEmpty()) {
        before = best(baseline, defaultJob, user);
        printRun("default", "baseline", before);
    }

    const QStringList bigJob = common + QStringList{"--picture", square, "--cols", "100", "--rows", "100", "--out", out("big.png")};
    const Run big = best(cli, bigJob, user);
    printRun("100x100", "all threads", big);
    Run bigBefore;
    if (!baseline.isEmpty()) {
        bigBefore = best(baseline, bigJob, user);
        printRun("100x100", "baseline", bigBefore);
    }

    // The classic program, prepared with the same caps, on the same picture: 100 x 100 tiles of 32 pixels.
    Run classic;
    const QString prepare = QStandardPaths::findExecutable(QStringLiteral("metapixel-prepare"));
    const QString metapixel = QStandardPaths::findExecutable(QStringLiteral("metapixel"));
    if (!prepare.isEmpty() && !metapixel.isEmpty()) {
        const QString caps = QDir(user).filePath(QStringLiteral("Tilelibs/VuviZez2019/ready"));
        const QString table = out("metapixel-caps");
        QDir().mkpath(table);
        const Run prepared = runProcess(prepare, {"--width=32", "--height=32", caps, table}, user, false);
        std::printf("e2e: metapixel-prepare of %d caps %.0f ms\n",
                    int(QDir(caps).entryList(QDir::Files).size()), prepared.ms);
        classic = best(metapixel, {"--library", table, "--width=32", "--height=32", "--metapixel", square, out("classic.png")},
                       user, false);
        std::printf("e2e: %-8s %-12s %6.0f ms wall\n", "100x100", "metapixel", classic.ms);
    } else {
        std::printf("e2e: metapixel not found; scripts/bench.sh e2e installs it\n");
    }

    std::printf("e2e: default %.0f ms (one thread %.0f ms, %.1fx)", all.ms, one.ms, one.ms / all.ms);
    if (before.ms > 0) std::printf(", baseline %.0f ms, %.1fx faster", before.ms, before.ms / all.ms);
    std::printf("\ne2e: 100x100 png %.0f ms", big.ms);
    if (bigBefore.ms > 0) std::printf(", baseline %.0f ms, %.1fx faster", bigBefore.ms, bigBefore.ms / big.ms);
    if (classic.ms > 0) std::printf(", metapixel %.0f ms, %.2f of its time", classic.ms, big.ms / classic.ms);
    std::printf("\n");
    return 0;
}
