// The pack list as a file: strict INI reading, the list's defaults and capacity, hostile paths
// refused, server addresses, and the lines the pack window shows.
#include "support/file_fixtures.h"
#include "support/pack_fixtures.h"

#include "content/dlc_list.h"
#include "content/ini_file.h"
#include "core/core_state.h"
#include "base/errors.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ListWorld {
    QTemporaryDir root;
    CorePaths paths = CorePaths::startup(root.filePath("app"), root.filePath("user"));

    Tdlc read(const QByteArray& text, qint64* listed = nullptr, const QString& server = "http://h/")
    {
        return ReadDlcList(IniFile::parse(text, "cld.txt"), server, paths, listed);
    }
};

} // namespace

TEST(IniFile, RefusesTextThatIsNoList)
{
    struct Case {
        QByteArray text;
        QString says;
    } cases[] = {
        {"<!DOCTYPE html>\n<html><body>Please log in</body></html>\n", "line 1"},
        {"[Main]\nver=3\nCount 2\n", "line 3"},
        {"ver=3\n[Main]\n", "before any [section]"},
        {"[Main\nver=1\n", "line 1"},
        {"[]\n", "line 1"},
        {"[Main]\n=5\n", "line 2"},
        {QByteArray("[Main]\nver=1\n\0\0\0", 16), "binary"},
        {"[Main]\nname=\xff\xfe\n", "not UTF-8"},
        {QByteArray(IniFile::kMaxBytes + 1, ';'), "too long"},
    };
    for (const Case& c : cases) expectFileError([&] { IniFile::parse(c.text, "cld.txt"); }, "cld.txt", c.says);
}

TEST(IniFile, ReadsWhatHandWrittenListsHold)
{
    const QByteArray text = "\xEF\xBB\xBF; a list written by hand\r\n"
                            "# with comments\r\n"
                            "[main]\r\n"
                            "  VER = 7 \r\n"
                            "\r\n"
                            "[Item0]\r\n"
                            "name = \"Summer Caps\"\r\n"
                            "name=second wins not\r\n"
                            "size=12x\r\n";
    const IniFile ini = IniFile::parse(text, "cld.txt");
    EXPECT_EQ(ini.intValue("Main", "ver", 0), 7);  // names compare without case
    EXPECT_EQ(ini.value("ITEM0", "Name"), "Summer Caps");
    EXPECT_EQ(ini.intValue("Item0", "size", -1), -1);  // not a number: the default
    EXPECT_EQ(ini.value("Item0", "target", "OTHER"), "OTHER");
    EXPECT_FALSE(ini.hasSection("Item1"));

    // Written and read again, a list keeps its values; a set value replaces the first of its key.
    IniFile copy = ini;
    copy.setValue("Main", "ver", "8");
    copy.setValue("Item1", "name", "New");
    const IniFile again = IniFile::parse(copy.toText(), "copy");
    EXPECT_EQ(again.intValue("Main", "ver", 0), 8);
    EXPECT_EQ(again.value("Item0", "name"), "Summer Caps");
    EXPECT_EQ(again.value("Item1", "name"), "New");
}

TEST(DlcList, MissingKeysAndSectionsTakeTheirDefaults)
{
    ListWorld w;
    // Item0 has only a name, Item1 no keys at all, Item2 every key.
    const QByteArray text = packListText(2, {{"Caps", {}, {}, {}}, {}, {"Full", "full pack.zip", "Patterns", 1234}}, 3);
    qint64 listed = 0;
    const Tdlc dlc = w.read(text, &listed);
    ASSERT_EQ(dlc.count, 3);
    EXPECT_EQ(listed, 3);
    const TdlcItem& caps = dlc.item[0];
    EXPECT_EQ(caps.name, "Caps");
    EXPECT_EQ(caps.content, "NA");
    EXPECT_EQ(caps.size, 0);
    EXPECT_EQ(caps.target, "OTHER");
    // Without a size there is no download limit: such a pack cannot be used.
    EXPECT_EQ(caps.refusal, "size \"0\" is not a number of bytes from 1 to 2147483647");
    EXPECT_EQ(dlc.item[1].name, "NA");
    const TdlcItem& full = dlc.item[2];
    EXPECT_EQ(full.size, 1234);
    EXPECT_EQ(full.url, "http://h/dlc/dorv/full%20pack.zip");
    EXPECT_EQ(full.LocalFile, joinPath(w.paths.UserDLCPath, "full pack.zip"));
    EXPECT_EQ(full.targetpath, joinPath(w.paths.UserPath, "Patterns"));
    EXPECT_TRUE(full.usable());
    // The default target, for a pack with a size and no target.
    const Tdlc loose = w.read(packListText(1, {{"Loose", "loose.zip", {}, 10}}));
    EXPECT_EQ(loose.item[0].targetpath, joinPath(w.paths.UserPath, "OTHER"));

    EXPECT_EQ(DlcListVersion(IniFile::parse(text, "x")), 2);
    EXPECT_EQ(DlcListVersion(IniFile::parse("[Other]\n", "x")), 0);
    // Without a server the packs are listed but have no address.
    EXPECT_EQ(w.read(text, nullptr, "").item[2].url, "");
}

TEST(DlcList, CountIsHeldToTheListCapacity)
{
    ListWorld w;
    QList<PackListItem> items;
    for (int i = 0; i < 150; ++i) items.append({QStringLiteral("Pack %1").arg(i), QStringLiteral("p%1.zip").arg(i), "Tilelibs", 10});
    qint64 listed = 0;
    const Tdlc dlc = w.read(packListText(1, items), &listed);
    EXPECT_EQ(listed, 150);
    EXPECT_EQ(dlc.count, kDlcCapacity);
    EXPECT_EQ(dlc.item[100].name, "Pack 100");

    EXPECT_EQ(w.read("[Main]\nCount=-4\n").count, 0);
    EXPECT_EQ(w.read("[Main]\nCount=lots\n").count, 0);
    EXPECT_EQ(w.read("").count, 0);
}

TEST(DlcList, HostileOrEmptyPathsMakeAPackUnusable)
{
    struct Case {
        QString content, target;
        QString refusal;  // "" when usable
    } cases[] = {
        {"caps.zip", "Tilelibs", ""},
        {"sub/caps.zip", "Tilelibs/More", ""},
        {"caps.zip", "OTHER/./x", ""},
        {"a//caps.zip", "Tilelibs", ""},
        {"/etc/x", "Tilelibs", "content \"/etc/x\" is not a file name inside the pack folder"},
        {"../caps.zip", "Tilelibs", "not a file name"},
        {"a/../../caps.zip", "Tilelibs", "not a file name"},
        {"C:/caps.zip", "Tilelibs", "not a file name"},
        {"a\\..\\caps.zip", "Tilelibs", "not a file name"},
        {"sub/", "Tilelibs", "not a file name"},
        {"", "Tilelibs", "content is empty"},
        {"DLC.lst", "Tilelibs", "would replace the pack list"},
        {"dlc.lst.tmp", "Tilelibs", "would replace the pack list"},
        // Other spellings of the list, and of the pack folder itself.
        {"./dlc.lst", "Tilelibs", "content \"./dlc.lst\" would replace the pack list"},
        {"././DLC.lst.TMP", "Tilelibs", "would replace the pack list"},
        {"sub/../dlc.lst", "Tilelibs", "not a file name"},
        {"./", "Tilelibs", "not a file name"},
        {"a/.", "Tilelibs", "not a file name"},
        // Targets that are the data folder itself or the pack folder, where the list lives.
        {"caps.zip", ".", "target \".\" is the user's data folder itself"},
        {"caps.zip", "./", "is the user's data folder itself"},
        {"caps.zip", "Tilelibs/./..", "leaves"},
        {"caps.zip", "DLCs", "target \"DLCs\" lies in the pack folder"},
        {"caps.zip", "./dlcs/x", "lies in the pack folder"},
        {"caps.zip", "../../x", "target \"../../x\" leaves the user's data folder"},
        {"caps.zip", "/tmp", "leaves the user's data folder"},
        {"caps.zip", "Tilelibs/../..", "leaves"},
        {"caps.zip", "", "target is empty"},
    };
    ListWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.content + " -> " + c.target).toStdString());
        const Tdlc dlc = w.read(packListText(1, {{"Evil", c.content, c.target, 10}}));
        const TdlcItem& item = dlc.item[0];
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(item.usable()) << item.refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(item.refusal.contains(c.refusal)) << item.refusal.toStdString();
        // A refused pack carries no address and no path that anything could use.
        EXPECT_EQ(item.url, "");
        EXPECT_EQ(item.LocalFile, "");
        EXPECT_EQ(item.targetpath, "");
        EXPECT_EQ(DlcListLine(item), "Evil...............   Unusable: " + item.refusal);
    }
}

// The size is the download's limit: -1 (or nothing sensible) turned the limit off.
TEST(DlcList, APackSizeIsAPositiveNumberBelow2GiB)
{
    ListWorld w;
    struct Case {
        QByteArray line;  // "" leaves the key out
        QString refusal;  // "" when usable
    } cases[] = {
        {"size=1", ""},
        {"size=2147483647", ""},
        {"size=-1", "size \"-1\" is not a number of bytes from 1 to 2147483647"},
        {"size=0", "size \"0\""},
        {"size=12x", "size \"12x\""},
        {"size=", "size \"\""},
        {"", "size \"0\""},
        {"size=2147483648", "size \"2147483648\""},
        {"size=99999999999999999999", "size \"99999999999999999999\""},
        {"size=0x10", "size \"0x10\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const Tdlc dlc = w.read("[Main]\nCount=1\n[Item0]\nname=Caps\ncontent=caps.zip\ntarget=Tilelibs\n" + c.line + "\n");
        const TdlcItem& item = dlc.item[0];
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(item.usable()) << item.refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(item.refusal.startsWith(c.refusal)) << item.refusal.toStdString();
        EXPECT_EQ(item.url, "");
        EXPECT_EQ(DlcListLine(item), "Caps...............   Unusable: " + item.refusal);
    }
}

// Values with blanks at their ends, or in quotes, read back as they were written.
TEST(IniFile, ValuesWithBlanksOrQuotesReadBackEqual)
{
    const QStringList values = {" leading", "trailing ", "  both  ", "\tTab", "\"quoted\"", "\"", "a \"b\" c", "", "plain"};
    IniFile ini;
    for (int i = 0; i < values.size(); ++i) ini.setValue("Item0", QStringLiteral("k%1").arg(i), values[i]);
    const IniFile again = IniFile::parse(ini.toText(), "written");
    for (int i = 0; i < values.size(); ++i) EXPECT_EQ(again.value("Item0", QStringLiteral("k%1").arg(i)), values[i]) << i;
    // A line break would end the value and start a line of its own.
    for (const QString& broken : {QStringLiteral("a\nb"), QStringLiteral("x\r")})
        EXPECT_THROW(ini.setValue("Item0", "name", broken), CorvaneError);
}

TEST(DlcList, ServerAddresses)
{
    EXPECT_EQ(NormalizeServerUrl("http://127.0.0.1:8080"), "http://127.0.0.1:8080/");
    EXPECT_EQ(NormalizeServerUrl(" https://caps.example/club/packs "), "https://caps.example/club/packs/");
    EXPECT_EQ(NormalizeServerUrl(""), "");
    for (const char* bad : {"ftp://caps.example/", "caps.example", "http://", "http://h/?a=1", "file:///tmp/x"})
        EXPECT_THROW(NormalizeServerUrl(bad), CorvaneError) << bad;

    EXPECT_EQ(RemoteListUrl("http://h:1/club/"), "http://h:1/club/dlc/dorv/cld.txt");
    // Every character of a pack's name is a character of its file name.
    EXPECT_EQ(PackUrl("http://h/", "Caps #2 (big)?.zip"), "http://h/dlc/dorv/Caps%20%232%20(big)%3F.zip");
    EXPECT_EQ(PackUrl("http://h/", "50%.zip"), "http://h/dlc/dorv/50%25.zip");
    EXPECT_EQ(PackUrl("", "a.zip"), "");

    qputenv("CORVANE_CONTENT_URL", "http://127.0.0.1:9");
    EXPECT_EQ(ContentServerFromEnvironment(), "http://127.0.0.1:9/");
    qputenv("CORVANE_CONTENT_URL", "nonsense");
    expectFileError([] { ContentServerFromEnvironment(); }, "CORVANE_CONTENT_URL", "not an http or https address");
    qunsetenv("CORVANE_CONTENT_URL");
    EXPECT_EQ(ContentServerFromEnvironment(), "");
}

TEST(DlcList, LinesSayWhetherTheArchiveIsPresentWithItsSize)
{
    ListWorld w;
    const Tdlc dlc = w.read(packListText(1, {{"Caps", "caps.zip", "Tilelibs", 5}}));
    const TdlcItem& item = dlc.item[0];
    EXPECT_EQ(LocalFileSize(item.LocalFile), -1);
    EXPECT_EQ(DlcListLine(item), "Caps...............   Not Downloaded");

    writeWholeFile(item.LocalFile, "12345");
    EXPECT_EQ(LocalFileSize(item.LocalFile), 5);
    EXPECT_TRUE(PackPresent(item.LocalFile, 5));
    EXPECT_EQ(DlcListLine(item), "Caps...............   Ready");

    writeWholeFile(item.LocalFile, "1234");  // a broken or changed archive
    EXPECT_FALSE(PackPresent(item.LocalFile, 5));
    EXPECT_EQ(DlcListLine(item), "Caps...............   Not Downloaded");

    EXPECT_EQ(LocalFileSize(w.paths.UserDLCPath), -1);  // a folder is no archive
    EXPECT_FALSE(PackPresent(w.paths.UserDLCPath, 0));
}
