// corvane-cli's assembly outputs on a saved project: work-plan pages and PDF, tile counts with the
// workbook, CSV and sheets, robot code, guide cards, and the exit codes of their mistakes.
#include "support/cli_runner.h"
#include "support/file_fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

CliRun cli(const QStringList& args, const QString& userDir)
{
    return runCli(QStringLiteral(CORVANE_CLI), args, userDir);
}

// One saved 12 x 10 project of the embedded defaults, made once for all the stories here.
class CliOutputs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        const CliRun r = cli({"mosaic", "--cols", "12", "--rows", "10", "--seed", "3", "--project", project()}, user());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    static void TearDownTestSuite() { delete dir_; }
    static QString user() { return dir_->filePath("user"); }
    static QString project() { return dir_->filePath("proj"); }
    static QString path(const QString& name) { return dir_->filePath(name); }

    static QTemporaryDir* dir_;
};
QTemporaryDir* CliOutputs::dir_ = nullptr;

int pdfPages(const QString& file)
{
    return QString::fromLatin1(readWholeFile(file)).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)")));
}

} // namespace

TEST_F(CliOutputs, WorkplanWritesEveryPageAndThePdf)
{
    const CliRun r = cli({"workplan", project(), "--out", path("plan"), "--pages", "3x2", "--page-size", "2000", "--font",
                          "24", "--no-fill", "--pdf", path("plan.pdf"), "--json"}, user());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["pages"].toInt(), 6);
    EXPECT_EQ(r.json()["pdfSheets"].toInt(), 8);
    const QStringList pages = QDir(path("plan")).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    EXPECT_EQ(pages, (QStringList{"WorkPlan_Page Y0X0.jpg", "WorkPlan_Page Y0X1.jpg", "WorkPlan_Page Y0X2.jpg",
                                  "WorkPlan_Page Y1X0.jpg", "WorkPlan_Page Y1X1.jpg", "WorkPlan_Page Y1X2.jpg"}));
    EXPECT_EQ(QImage(path("plan/WorkPlan_Page Y1X2.jpg")).size(), QSize(2000, 2000));
    EXPECT_EQ(pdfPages(path("plan.pdf")), 8);
}

TEST_F(CliOutputs, CountsPrintTheListAndWriteWorkbookCsvAndSheets)
{
    CliRun r = cli({"counts", project(), "--order", "count", "--xlsx", path("c.xlsx"), "--csv", path("c.csv"), "--sheets",
                    path("TileCountList.jpg"), "--json"}, user());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray tiles = r.json()["tiles"].toArray();
    EXPECT_EQ(tiles.size(), 335);
    EXPECT_EQ(r.json()["cells"].toInt(), 120);
    for (int i = 1; i < tiles.size(); ++i)
        EXPECT_GE(tiles[i - 1].toObject()["count"].toInt(), tiles[i].toObject()["count"].toInt());
    EXPECT_TRUE(QFileInfo(path("c.xlsx")).size() > 1000);
    const QStringList csv = QString::fromUtf8(readWholeFile(path("c.csv"))).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(csv.size(), 336);
    for (int p = 0; p < 7; ++p) EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("TileCountList.jpg%1.jpg").arg(p)))) << p;
    EXPECT_EQ(QImage(path("TileCountList.jpg6.jpg")).height(), 35 * 32);

    // Without --json the rows are printed as the list shows them.
    r = cli({"counts", project()}, user());
    ASSERT_EQ(r.code, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 335);
    EXPECT_TRUE(lines[0].contains(QRegularExpression(R"(^ID:   0   Count: +\d+   <File:.+>$)"))) << lines[0].toStdString();
}

TEST_F(CliOutputs, RobotWritesOnePageWithCrLf)
{
    const CliRun r = cli({"robot", project(), "--page", "1,0", "--per-page", "6x5", "--out", path("r.txt"), "--json"}, user());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["pageCount"].toString(), "Page count: 2 x 2 = 4");
    const QByteArray code = readWholeFile(path("r.txt"));
    EXPECT_TRUE(code.startsWith("(** Page X1Y0  **)\r\n"));
    EXPECT_EQ(code.count("\n"), code.count("\r\n"));
    EXPECT_EQ(code.count("M102"), 30);  // the page's 6 x 5 cells
    EXPECT_EQ(code.count("(***Feeder ID"), 335);
}

TEST_F(CliOutputs, CardsForEveryUsedTileTheSameForTheSameSeed)
{
    CliRun r = cli({"cards", project(), "--count", "3", "--seed", "9", "--color", "FF00FF", "--json"}, user());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const int cards = r.json()["cards"].toInt();
    const QStringList files = QDir(project() + "/GuideCard").entryList({"TileCard *.jpg"}, QDir::Files);
    EXPECT_EQ(files.size(), cards);
    // As many cards as tiles the counts list with a count.
    int used = 0;
    for (const QJsonValue t : cli({"counts", project(), "--json"}, user()).json()["tiles"].toArray())
        used += t.toObject()["count"].toInt() > 0;
    EXPECT_EQ(cards, used);
    const QString first = project() + "/GuideCard/" + files.first();
    EXPECT_EQ(QImage(first).size(), QSize(1800, 1200));
    const QByteArray bytes = readWholeFile(first);
    ASSERT_EQ(cli({"cards", project(), "--count", "3", "--seed", "9", "--color", "FF00FF"}, user()).code, 0);
    EXPECT_EQ(readWholeFile(first), bytes);
}

TEST_F(CliOutputs, MistakesExitTwoAndFailuresExitOne)
{
    struct Case {
        QStringList args;
        int code;
        const char* inError;
    };
    const Case cases[] = {
        {{"workplan", project(), "--out", path("x"), "--pages", "0x2"}, 2, "--pages"},
        {{"workplan", project(), "--out", path("x"), "--page-size", "3000"}, 2, "--page-size"},
        {{"workplan", project()}, 2, "--out"},
        {{"counts", project(), "--order", "size"}, 2, "--order"},
        {{"robot", project(), "--out", path("r.txt")}, 2, "--page"},
        {{"robot", project(), "--page", "1.5,0", "--out", path("r.txt")}, 2, "--page"},
        {{"robot", project(), "--page", "0,0", "--per-page", "0x4", "--out", path("r.txt")}, 2, "--per-page"},
        {{"cards", project(), "--count", "9"}, 2, "--count"},
        {{"cards", project(), "--color", "green"}, 2, "--color"},
        {{"cards", path("nothing")}, 1, "nothing"},
        {{"counts", path("nothing")}, 1, "does not exist"},
        {{"workplan", path("nothing"), "--out", path("x")}, 1, "nothing"},
        {{"robot", project(), "--page", "0,0", "--out", path("no/folder/r.txt")}, 1, "r.txt"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args, user());
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inError))) << r.err.toStdString();
    }
    for (const char* command : {"workplan", "counts", "robot", "cards"}) {
        const CliRun r = cli({command, "--help"}, user());
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_TRUE(r.out.contains("Usage: corvane-cli " + QString::fromLatin1(command))) << r.out.toStdString();
    }
}
