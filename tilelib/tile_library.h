// A tile library: header, up to 1025 tile items with 13 colour signatures each, enable flags;
// on disk a folder with "imagelib.dat", "preview.jpg", "source" and "ready".
#pragma once

#include "base/short_string.h"
#include "imaging/color_types.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>

class Progress;

inline constexpr int kTileSlots = 1025;
inline constexpr int kEditorTileLimit = 399;      // AddImgFile2 stops here
enum : int32_t { kLibUnitInch = 1, kLibUnitMm = 2 };

#pragma pack(push, 1)
struct TtileLibCfg {
    ShortString<255> Rootpath;   // the library folder; replaced by the file's folder on load
    ShortString<255> brand;
    ShortString<255> name;       // shown in library lists
    float   Widthf, Heightf;     // real size of one tile in SizeUnit
    int32_t SizeUnit;            // 1 inch, 2 mm
    float   DPI;
    int32_t widthPx, heightPx;   // size of every ready photo
    int32_t shape;               // 0; not read
};

struct TTileItem {
    ShortString<255> FileName;   // the photo's name in "source" and "ready"
    uint8_t flags[2];            // unused; written back as read
    uint8_t gap258[2];
    int32_t UseCount;            // cells of the current mosaic holding this tile
    TimgColorInfo ICinfo[13];    // [0] unturned, [1 + k] turned clockwise by k * 30 degrees
};

// The whole of "imagelib.dat": one read or write of this block.
struct TTilelibData {
    TtileLibCfg cfg;
    int32_t Count;
    TTileItem items[kTileSlots];
    uint8_t ItemEnable[kTileSlots];
};
#pragma pack(pop)

static_assert(sizeof(TtileLibCfg) == 796);
static_assert(offsetof(TtileLibCfg, brand) == 256);
static_assert(offsetof(TtileLibCfg, name) == 512);
static_assert(offsetof(TtileLibCfg, Widthf) == 768);
static_assert(offsetof(TtileLibCfg, SizeUnit) == 776);
static_assert(offsetof(TtileLibCfg, DPI) == 780);
static_assert(offsetof(TtileLibCfg, widthPx) == 784);
static_assert(offsetof(TtileLibCfg, shape) == 792);
static_assert(sizeof(TTileItem) == 32556);
static_assert(offsetof(TTileItem, flags) == 256);
static_assert(offsetof(TTileItem, UseCount) == 260);
static_assert(offsetof(TTileItem, ICinfo) == 264);
static_assert(offsetof(TTilelibData, Count) == 796);
static_assert(offsetof(TTilelibData, items) == 800);
static_assert(offsetof(TTilelibData, ItemEnable) == 33370700);
static_assert(sizeof(TTilelibData) == 33371725);

inline constexpr qint64 kTileLibFileSize = sizeof(TTilelibData);                   // written by us
inline constexpr qint64 kTileLibFileSizeNoEnable = offsetof(TTilelibData, ItemEnable);  // also accepted

// The library object is the file's block plus its operations. About 33 MB: create it on the heap
// (std::make_unique<TTilelib>()); a new one is all zeros (Count 0, every tile disabled).
class TTilelib : public TTilelibData {
public:
    TTilelib();
    TTilelib(const TTilelib&) = delete;
    TTilelib& operator=(const TTilelib&) = delete;

    QString rootPath() const { return cfg.Rootpath.str(); }
    // Rootpath/source/FileName and Rootpath/ready/FileName of tile id (0 <= id < Count, else CorvaneError).
    QString GetsourceName(int id) const;
    QString GetFullName(int id) const;

    // Header to the defaults, Count 0, every slot's FileName emptied; signatures and flags stay.
    void emptytilelib();
    // Writes "imagelib.dat" (33371725 bytes) into Rootpath, beside the target then renamed.
    // Throws CorvaneError naming the file when the folder is missing or the write fails.
    void SaveTilelib() const;
    // Reads an "imagelib.dat" of 33370700 or 33371725 bytes with Count in 0..1025; Rootpath becomes
    // the file's folder. Anything else throws CorvaneError naming the file and the problem, and
    // the library keeps exactly what it held.
    void LoadTilelib(const QString& filename);
    // Some tile 0..Count-1 has exactly this FileName (case-sensitive).
    bool ImgFileExists(const QString& name) const;
    void ZeroUsecount();
    // Tiles 0..Count-1 enabled, the rest disabled.
    void enableAll();

    // Adds one photo as tile Count: copies it to "source", crops and scales it into "ready",
    // stores its 13 signatures. False when the library already holds 399 tiles. Throws
    // CorvaneError naming the file when it cannot be read or written; the library is then
    // unchanged and no stray copy stays in "source" or "ready".
    bool AddImgFile2(const QString& fullname);
    // Writes "preview.jpg": 1000 x 1000, the first 100 ready photos in a 10 x 10 grid.
    void BuildPreview() const;
    // Makes `picture` the ready photo of tile id (cropped and scaled to widthPx x heightPx when it
    // is not that size already) and recomputes the tile's 13 signatures, so a badly framed photo is
    // mended without adding it again. The photo is written beside "ready/<name>" and renamed into
    // place; when "imagelib.dat" in Rootpath stores this tile under the same name, its signatures
    // there are replaced the same way, so the stored library keeps matching its photos. Throws
    // CorvaneError naming the file when id is outside 0..Count-1 or a file cannot be written; the
    // tile then keeps its signatures.
    void ReplaceReadyPhoto(int id, const QImage& picture);
};

// brand and name "N/A", 400 x 300 pixels, shape 0; the other fields keep what `base` held.
TtileLibCfg DefaultTileLibCfg(const TtileLibCfg& base);
QString TileLibFileName(const QString& folder);     // folder/imagelib.dat
QString TileLibPreviewName(const QString& folder);  // folder/preview.jpg
bool IsTileLibFolder(const QString& folder);
// The defaults, then the file's first 796 bytes when it exists.
TtileLibCfg ReadTileLibCfg(const QString& fileName);
// The count at offset 796, 0 when the file is missing or too short.
int ReadTileLibCount(const QString& fileName);
// Library folders of the program's folder, then of the user's: header names and full paths,
// index-aligned.
void ListTileLibs(const QString& appTilelibPath, const QString& userTilelibPath,
                  QStringList& names, QStringList& fullNames);
