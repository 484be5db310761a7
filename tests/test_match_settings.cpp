// The match settings a project keeps beside "Mosaic.Prj": written and read back, missing (the
// first choices), and refused with the file and line when a line is not understood.
#include "base/errors.h"
#include "core/match_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A failed ASSERT here ends only this helper, not the test. The file closes when f leaves scope,
// so the bytes are on disk before the loader opens the file.
void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace

TEST(MatchSettings, KeptBesideTheProjectFile)
{
    QTemporaryDir dir;
    // A folder with no settings file loads the default-constructed settings and does not throw.
    EXPECT_TRUE(LoadMatchSettings(dir.path()) == MatchSettings{});
    const MatchSettings look{MatchBy::Look, DitherSpread::OpenNeighbours};
    SaveMatchSettings(dir.path(), look);
    EXPECT_TRUE(LoadMatchSettings(dir.path()) == look);
    QFile f(QDir(dir.path()).filePath(kMatchSettingsFileName));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds one key=value line per setting, each ending in a newline, with match written
    // first.
    EXPECT_EQ(f.readAll(), QByteArray("match=look\ndither-spread=open\n"));
}

TEST(MatchSettings, RefusesALineItDoesNotUnderstand)
{
    struct Case {
        QByteArray text;
        const char* says;
    };
    const Case cases[] = {
        {"match=look\nmatch=colour\n", "line 2: match \"colour\""},
        {"dither-spread=sideways\n", "line 1: dither-spread \"sideways\""},
        {"speed=fast\n", "line 1: unknown setting \"speed\""},
        {"\nmatch look\n", "line 2: \"match look\" is not key=value"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        write(QDir(dir.path()).filePath(kMatchSettingsFileName), c.text);
        try {
            LoadMatchSettings(dir.path());
            // Reached only when the load did not throw.
            ADD_FAILURE() << c.says;
        } catch (const CorvaneError& e) {
            // The message names the settings file as well as the line.
            EXPECT_TRUE(e.message().contains(kMatchSettingsFileName)) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.says))) << e.what();
        }
    }
}
