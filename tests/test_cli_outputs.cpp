// corvane-cli's assembly outputs on a saved project: work-plan pages and PDF, tile counts with the
// workbook, CSV and sheets, robot code, guide cards, their JSON as data, and the exit codes of
// their mistakes.
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {

// Runs the CLI binary with the given arguments and user folder.
CliRun cli(const QStringList& args, const QString& userDir)
{
    return runCli(QStringLiteral(CORVANE_CLI), args, userDir);
}

// One saved 12 x 10 project of the embedded defaults, made once for all the stories here.
class CliOutputs : public ::testing::Test {
protected:
    // Runs once for the whole suite. It creates the temporary folder on the heap and generates a
    // 12 x 10 mosaic project with seed 3 there. Every test in the suite reads that project and
    // writes its outputs beside it.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        const CliRun r = cli({"mosaic", "--cols", "12", "--rows", "10", "--seed", "3", "--project", project()}, user());
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    // Deleting the QTemporaryDir removes the folder with the project and every output written into
    // it.
    static void TearDownTestSuite() { delete dir_; }
    static QString user() { return dir_->filePath("user"); }
    static QString project() { return dir_->filePath("proj"); }
    static QString path(const QString& name) { return dir_->filePath(name); }

    // Owned by the suite: created in SetUpTestSuite, deleted in TearDownTestSuite, null outside
    // them.
    static QTemporaryDir* dir_;
};
QTemporaryDir* CliOutputs::dir_ = nullptr;

// One word of PDF text with its bounding box in the coordinates the -bbox output reports; y grows
// downward.
struct PdfWord {
    QRectF box;
    QString text;
};

// Extracts one sheet's words with bounding boxes; -f and -l both set to `sheet` limit extraction
// to that 1-based page. The regex expects the attributes in the order xMin, yMin, xMax, yMax. A
// word whose text contains '<' does not match and is left out.
std::vector<PdfWord> pdfWords(const QString& file, int sheet)
{
    const QString n = QString::number(sheet);
    const QString html = pdfText(file, {"-bbox", "-f", n, "-l", n});
    std::vector<PdfWord> words;
    // Static, so the pattern is compiled once and reused across calls.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         m.captured(5)});
    }
    return words;
}

// Of the numbers above the legend ("Tiles on this page"), those sharing the smallest top (the
// numbers above the plan), or with `leftColumn` the smallest right end (the numbers left of it),
// in reading order.
std::vector<int> edgeNumbers(const std::vector<PdfWord>& words, bool leftColumn)
{
    // Starts far below any real position. If no "Tiles" word is found, no word is cut off.
    double legendTop = 1e9;
    for (const PdfWord& w : words)
        if (w.text == QLatin1String("Tiles")) legendTop = std::min(legendTop, w.box.top());
    // Groups the numeric words into lines. The key is the rounded top (a row of numbers) or the
    // rounded right end (a right-aligned column). Each value pairs the position along the line
    // with the number.
    std::map<long, std::vector<std::pair<double, int>>> lines;  // by rounded top or right, position along
    for (const PdfWord& w : words) {
        if (w.box.top() >= legendTop) continue;
        bool ok = false;
        const int v = w.text.toInt(&ok);
        if (!ok) continue;
        const long key = std::lround(leftColumn ? w.box.right() : w.box.top());
        lines[key].emplace_back(leftColumn ? w.box.top() : w.box.left(), v);
    }
    // std::map iterates keys in ascending order. So the first line with 10 or more numbers is the
    // topmost row, or the column ending furthest left. Shorter lines, such as stray numbers, are
    // passed over.
    for (auto& [key, line] : lines)
        if (line.size() >= 10) {  // the first full line of numbers
            // Pairs sort by position first, which puts the numbers in reading order.
            std::sort(line.begin(), line.end());
            std::vector<int> values;
            for (const auto& [pos, v] : line) values.push_back(v);
            return values;
        }
    return {};
}

} // namespace

TEST_F(CliOutputs, WorkplanWritesEveryPageAndThePdfAndListsThePagesAsData)
{
    const CliRun r = cli({"workplan", project(), "--out", path("plan"), "--pages", "3x2", "--page-size", "2000", "--font",
                          "24", "--no-fill", "--pdf", path("plan.pdf"), "--json"}, user());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Eight sheets are the six plan pages plus the page map before them and the total sheet after
    // them. The 60 x 60 case below shows the same layout.
    EXPECT_EQ(r.json()["pdfSheets"].toInt(), 8);
    const QStringList pages = QDir(path("plan")).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    // Pages are named by row Y and column X; 3x2 means three columns and two rows.
    EXPECT_EQ(pages, (QStringList{"WorkPlan_Page Y0X0.jpg", "WorkPlan_Page Y0X1.jpg", "WorkPlan_Page Y0X2.jpg",
                                  "WorkPlan_Page Y1X0.jpg", "WorkPlan_Page Y1X1.jpg", "WorkPlan_Page Y1X2.jpg"}));
    EXPECT_EQ(QImage(path("plan/WorkPlan_Page Y1X2.jpg")).size(), QSize(2000, 2000));
    EXPECT_EQ(pdfPages(path("plan.pdf")), 8);

    // Values are data: numbers are numbers, and every page with its own cells and tiles.
    const QJsonObject mosaic = r.json()["mosaic"].toObject();
    // A LongLong variant shows "cols" was written as an integer, not a double.
    EXPECT_EQ(mosaic["cols"].toVariant().typeId(), QMetaType::LongLong);
    EXPECT_EQ(mosaic["cols"].toInt(), 12);
    EXPECT_EQ(mosaic["rows"].toInt(), 10);
    EXPECT_EQ(mosaic["cells"].toInt(), 120);
    EXPECT_TRUE(mosaic["widthMm"].isDouble());
    EXPECT_GT(mosaic["widthMm"].toDouble(), 0);
    EXPECT_TRUE(mosaic["unit"].isString());
    const QJsonArray list = r.json()["pages"].toArray();
    ASSERT_EQ(list.size(), 6);
    // The pages are listed row by row, three per row, so index 4 is row 1, column 1.
    EXPECT_EQ(list[4].toObject()["name"].toString(), "Y1 X1");
    int cells = 0;
    for (const QJsonValue page : list) {
        int perTile = 0;
        for (const QJsonValue t : page.toObject()["tiles"].toArray()) perTile += t.toObject()["count"].toInt();
        EXPECT_EQ(perTile, page.toObject()["cells"].toInt()) << page.toObject()["name"].toString().toStdString();
        cells += perTile;
    }
    EXPECT_EQ(cells, 120);

    // At 1 : 1 and with symbols the PDF cuts its own pages; they too hold every cell once.
    const CliRun real = cli({"workplan", project(), "--out", path("plan"), "--pdf", path("real.pdf"), "--real-size",
                             "--symbols", "--json"}, user());
    ASSERT_EQ(real.code, 0) << real.err.toStdString();
    const QJsonArray sheets = real.json()["pdfPages"].toArray();
    ASSERT_FALSE(sheets.isEmpty());
    cells = 0;
    for (const QJsonValue page : sheets) cells += page.toObject()["cells"].toInt();
    EXPECT_EQ(cells, 120);
    // Besides its own cut pages, the 1 : 1 PDF holds at least two more sheets.
    EXPECT_GE(real.json()["pdfSheets"].toInt(), sheets.size() + 2);
    EXPECT_EQ(pdfPages(path("real.pdf")), real.json()["pdfSheets"].toInt());
}

TEST_F(CliOutputs, CountsPrintTheListAndWriteWorkbookCsvAndSheets)
{
    CliRun r = cli({"counts", project(), "--order", "count", "--xlsx", path("c.xlsx"), "--csv", path("c.csv"), "--sheets",
                    path("TileCountList.jpg"), "--json"}, user());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray tiles = r.json()["tiles"].toArray();
    // The JSON lists every library tile, including unused ones. "used" counts those with a count
    // above 0; adding the bool adds 1 or 0.
    EXPECT_EQ(tiles.size(), 335);
    EXPECT_EQ(r.json()["cells"].toInt(), 120);
    int used = 0;
    for (int i = 0; i < tiles.size(); ++i) {
        used += tiles[i].toObject()["count"].toInt() > 0;
        if (i > 0) {
            EXPECT_GE(tiles[i - 1].toObject()["count"].toInt(), tiles[i].toObject()["count"].toInt());
        }
    }
    EXPECT_TRUE(QFileInfo(path("c.xlsx")).size() > 1000);
    // The workbook gets the mode any new file gets, as the CSV beside it does.
    struct stat xlsx{}, csvFile{};
    ASSERT_EQ(stat(QFile::encodeName(path("c.xlsx")).constData(), &xlsx), 0);
    ASSERT_EQ(stat(QFile::encodeName(path("c.csv")).constData(), &csvFile), 0);
    EXPECT_EQ(xlsx.st_mode & 0777, csvFile.st_mode & 0777);
    EXPECT_NE(xlsx.st_mode & 0044, 0u) << "readable by others";

    // The CSV follows --order count, holds only tiles in use and ends with the total.
    QStringList csv = QString::fromUtf8(readWholeFile(path("c.csv"))).split("\r\n", Qt::SkipEmptyParts);
    // A header row, one row per used tile, and the total row.
    ASSERT_EQ(csv.size(), used + 2);
    // Row i follows the header, so it holds tiles[i - 1]. The loop stops at i < used so that csv[i
    // + 1] is still a tile row, never the total.
    for (int i = 1; i < used; ++i) {
        EXPECT_EQ(csv[i].section(',', 0, 0).toInt(), tiles[i - 1].toObject()["id"].toInt()) << i;
        EXPECT_GE(csv[i].section(',', 1, 1).toInt(), csv[i + 1].section(',', 1, 1).toInt()) << i;
    }
    EXPECT_EQ(csv.last(), "Total,120,");
    // Count sheets are named with the given path followed by the sheet index and ".jpg", from 0 to
    // 6.
    for (int p = 0; p < 7; ++p) EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("TileCountList.jpg%1.jpg").arg(p)))) << p;
    EXPECT_EQ(QImage(path("TileCountList.jpg6.jpg")).height(), 35 * 32);

    // --all-tiles lists every library tile, in ID order by default.
    ASSERT_EQ(cli({"counts", project(), "--all-tiles", "--csv", path("all.csv")}, user()).code, 0);
    csv = QString::fromUtf8(readWholeFile(path("all.csv"))).split("\r\n", Qt::SkipEmptyParts);
    // With --all-tiles every one of the 335 tiles gets a row, so IDs run from 0 at row 1 to 334 at
    // row 335.
    ASSERT_EQ(csv.size(), 335 + 2);
    EXPECT_TRUE(csv[1].startsWith("0,"));
    EXPECT_TRUE(csv[335].startsWith("334,"));
    EXPECT_EQ(csv.last(), "Total,120,");

    // Without --json the rows are printed as the list shows them.
    r = cli({"counts", project()}, user());
    ASSERT_EQ(r.code, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Plain output prints one line per library tile, unused ones included.
    EXPECT_EQ(lines.size(), 335);
    EXPECT_TRUE(lines[0].contains(QRegularExpression(R"(^ID:   0   Count: +\d+   <File:.+>$)"))) << lines[0].toStdString();
}

TEST_F(CliOutputs, RobotWritesOnePageWithCrLf)
{
    // With 6 x 5 cells per page, the 12 x 10 mosaic splits into 12 / 6 = 2 pages across and 10 / 5
    // = 2 down, 4 in all. Page "1,0" is column 1, row 0.
    const CliRun r = cli({"robot", project(), "--page", "1,0", "--per-page", "6x5", "--out", path("r.txt"), "--json"}, user());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["pagesAcross"].toInt(), 2);
    EXPECT_EQ(r.json()["pagesDown"].toInt(), 2);
    EXPECT_EQ(r.json()["pageCount"].toInt(), 4);
    const QByteArray code = readWholeFile(path("r.txt"));
    EXPECT_TRUE(code.startsWith("(** Page X1Y0  **)\r\n"));
    // Every line feed must be part of a CR LF pair.
    EXPECT_EQ(code.count("\n"), code.count("\r\n"));
    EXPECT_EQ(code.count("M102"), 30);  // the page's 6 x 5 cells
    // One feeder comment per library tile, matching the 335 tiles the counts list.
    EXPECT_EQ(code.count("(***Feeder ID"), 335);
}

TEST_F(CliOutputs, CardsForEveryUsedTileTheSameForTheSameSeed)
{
    CliRun r = cli({"cards", project(), "--count", "3", "--seed", "9", "--color", "FF00FF", "--json"}, user());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const int cards = r.json()["cards"].toInt();
    // Without --out the cards go into the project's GuideCard folder.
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
    // A second run with the same seed and colour must rewrite the first card byte for byte.
    ASSERT_EQ(cli({"cards", project(), "--count", "3", "--seed", "9", "--color", "FF00FF"}, user()).code, 0);
    EXPECT_EQ(readWholeFile(first), bytes);

    // --out puts the same cards into a folder of the user's choice, made when missing.
    r = cli({"cards", project(), "--count", "3", "--seed", "9", "--color", "FF00FF", "--out", path("cards/here"), "--json"},
            user());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["folder"].toString(), path("cards/here"));
    EXPECT_EQ(QDir(path("cards/here")).entryList({"TileCard *.jpg"}, QDir::Files), files);
    EXPECT_EQ(readWholeFile(path("cards/here/") + files.first()), bytes);
}

TEST_F(CliOutputs, MistakesExitTwoAndFailuresExitOne)
{
    struct Case {
        QStringList args;
        int code;
        const char* inError;
    };
    // Usage mistakes exit 2; failures found while working exit 1. Worked example: with 4x4 per
    // page, the plan is 12 / 4 = 3 pages across and 10 / 4 rounded up = 3 down, so page 9,9 is
    // outside it. With 6x5 the plan is 2 x 2, so column 2 is outside it.
    const Case cases[] = {
        {{"workplan", project(), "--out", path("x"), "--pages", "0x2"}, 2, "--pages"},
        {{"workplan", project(), "--out", path("x"), "--page-size", "3000"}, 2, "--page-size"},
        {{"workplan", project()}, 2, "--out"},
        {{"counts", project(), "--order", "size"}, 2, "--order"},
        {{"robot", project(), "--out", path("r.txt")}, 2, "--page"},
        {{"robot", project(), "--page", "1.5,0", "--out", path("r.txt")}, 2, "--page"},
        {{"robot", project(), "--page", "0,0", "--per-page", "0x4", "--out", path("r.txt")}, 2, "--per-page"},
        {{"robot", project(), "--page", "-1,0", "--out", path("r.txt")}, 2, "--page"},
        {{"robot", project(), "--page", "9,9", "--per-page", "4x4", "--out", path("r9.txt")}, 1,
         "page 9,9 is outside the 3 x 3 plan"},
        {{"robot", project(), "--page", "2,0", "--per-page", "6x5", "--out", path("r9.txt")}, 1,
         "page 2,0 is outside the 2 x 2 plan"},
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
    // Both out-of-plan cases aim at r9.txt, so its absence shows neither wrote a file.
    EXPECT_FALSE(QFileInfo::exists(path("r9.txt"))) << "a refused page writes no program";
    // Each command's --help exits 0 and prints its usage on standard output.
    for (const char* command : {"workplan", "counts", "robot", "cards"}) {
        const CliRun r = cli({command, "--help"}, user());
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_TRUE(r.out.contains("Usage: corvane-cli " + QString::fromLatin1(command))) << r.out.toStdString();
    }
}

// A 60 x 60 mosaic in 3 x 3 pages, printed and read back as a builder reads it.
TEST(CliWorkPlanPdf, SixtyBySixtyInThreeByThreePagesTellsEachPageWhereItSitsAndWhatItHolds)
{
    QTemporaryDir dir;
    const QString user = dir.filePath("user"), project = dir.filePath("proj"), pdf = dir.filePath("plan.pdf");
    CliRun r = cli({"mosaic", "--cols", "60", "--rows", "60", "--seed", "5", "--project", project}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = cli({"workplan", project, "--out", dir.filePath("pages"), "--pdf", pdf, "--json"}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Without options the whole PDF is read; sheets are separated by form feeds.
    const QStringList sheets = pdfText(pdf).split(QLatin1Char('\f'));
    // 11 sheets are the page map, the nine pages and the total sheet.
    ASSERT_GE(sheets.size(), 11) << "pdftotext (poppler-utils) reads the PDF";

    // The first sheet maps the pages with their cell counts.
    int mapped = 0;
    // The map sheet names each page followed by its cell count. The nine counts must add up to 60
    // x 60 = 3600.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const QString name = QStringLiteral("Y%1 X%2").arg(row).arg(col);
            const auto m = QRegularExpression(name + R"(\s+(\d+) cells)").match(sheets[0]);
            ASSERT_TRUE(m.hasMatch()) << name.toStdString();
            mapped += m.captured(1).toInt();
        }
    EXPECT_EQ(mapped, 3600);

    // Each page sheet: its scale, where it continues, and its own cells; together every cell once.
    int listed = 0;
    for (int page = 0; page < 9; ++page) {
        // Sheet page + 1 holds the pages in row order; for example page 5 is row 1, column 2.
        const int row = page / 3, col = page % 3;
        const QString& text = sheets[page + 1];
        EXPECT_TRUE(text.contains(QRegularExpression(R"(Scale \d+ %)"))) << page;
        int markers = 0;
        for (const auto& [dc, dr] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
            const bool neighbour = col + dc >= 0 && col + dc < 3 && row + dr >= 0 && row + dr < 3;
            const QString marker = QStringLiteral("continues on Y%1 X%2").arg(row + dr).arg(col + dc);
            EXPECT_EQ(text.contains(marker), neighbour) << page << " " << marker.toStdString();
            markers += neighbour;
        }
        EXPECT_EQ(text.count("continues on"), markers) << page;
        const auto m = QRegularExpression(R"(Tiles on this page: (\d+) cells)").match(text);
        ASSERT_TRUE(m.hasMatch()) << page;
        listed += m.captured(1).toInt();
    }
    EXPECT_EQ(listed, 3600);
    // "\S*" lets any run of non-blank characters stand between "di" and "erent" in the extracted
    // text.
    EXPECT_TRUE(sheets[10].contains(QRegularExpression(R"(Total: 3600 cells, \d+ di\S*erent tiles)"))) << sheets[10].left(300).toStdString();

    // The middle page (columns and rows 20 to 39) numbers its edges in mosaic coordinates: one
    // beyond each border, whose cells it shows greyed.
    const std::vector<PdfWord> middle = pdfWords(pdf, 6);
    std::vector<int> expected;
    for (int i = 19; i <= 40; ++i) expected.push_back(i);
    EXPECT_EQ(edgeNumbers(middle, false), expected);
    EXPECT_EQ(edgeNumbers(middle, true), expected);
}
