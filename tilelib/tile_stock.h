// How many of each cap the builder owns: "stock.csv" beside "imagelib.dat" in the library folder
// (UTF-8, header "file,count", one row per cap photo file name as the library lists it). The
// library file itself never changes for it. A cap without a row is "not counted": the search
// limits it by MaxCount only, as it always did.
#pragma once

#include <QString>
#include <map>
#include <optional>

class TTilelib;

inline const QString kStockFileName = QStringLiteral("stock.csv");
// The first line of every stock file.
inline const QString kStockHeader = QStringLiteral("file,count");

// The counted caps of one library, by photo file name. A plain value: load a new one, change a
// copy, save it; a refused file never touches the one in use.
class TileStock {
public:
    bool isEmpty() const { return counts_.empty(); }
    // The cap's count, or nothing when it is not counted.
    std::optional<int> count(const QString& fileName) const;
    // The count of tile `tileId` of `lib`, -1 when it is not counted (or the id is outside the library).
    int countOfTile(const TTilelib& lib, int tileId) const;
    // Sets a cap's count; std::nullopt makes it "not counted" again. Throws CorvaneError for a
    // negative count.
    void set(const QString& fileName, std::optional<int> count);
    // Sets the count of tile `tileId` of `lib`. Throws CorvaneError for an id outside the library
    // or a negative count.
    void setTile(const TTilelib& lib, int tileId, std::optional<int> count);
    // Takes every row of `other` over this one; caps `other` does not count keep their counts.
    void merge(const TileStock& other);

    int countedCaps() const { return static_cast<int>(counts_.size()); }
    // The pieces of every counted cap together.
    qint64 totalPieces() const;
    const std::map<QString, int>& counts() const { return counts_; }

    bool operator==(const TileStock&) const = default;

private:
    std::map<QString, int> counts_;
};

// folder/stock.csv
QString TileStockFileName(const QString& folder);

// Reads a stock file of `lib`'s caps. Every row is checked before anything is returned; a missing
// or misspelt header, a row without exactly two fields, a count that is not a whole number of 0 or
// more, a file name the library does not hold, or a second row for the same cap throws CorvaneError
// naming the file and its line.
TileStock ReadTileStock(const QString& csvFile, const TTilelib& lib);
// Writes the header and one row per counted cap in the library's order (caps `lib` does not hold
// are left out), beside the target then renamed over it. Throws CorvaneError naming the file.
void WriteTileStock(const TileStock& stock, const TTilelib& lib, const QString& csvFile);

// The stock of the library in `lib`'s Rootpath: empty when it has no "stock.csv"; otherwise as
// ReadTileStock.
TileStock LoadLibraryStock(const TTilelib& lib);
// Writes "stock.csv" into `lib`'s Rootpath, as WriteTileStock.
void SaveLibraryStock(const TileStock& stock, const TTilelib& lib);

// The library's caps and the pieces counted of them: "335 caps, 2,140 pieces in stock".
QString StockTotalsText(int caps, qint64 pieces);
