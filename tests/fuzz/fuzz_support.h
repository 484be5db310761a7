// What the fuzz harnesses share: the harness table, a scratch folder, and the two tricks that let
// a fuzzer reach past the header checks of large files (an input laid over a real file's first
// bytes, and a file cut or lengthened to a length the input chooses).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

// One harness per reader. Each takes any bytes, feeds them to its reader as a file and checks
// what the reader promises; a refusal (CorvaneError) is a good outcome. A broken promise throws
// FuzzViolation, which a fuzzer reports as a crash and the replay test as a failure.
using FuzzHarness = int (*)(const uint8_t* data, size_t size);

struct FuzzHarnessEntry {
    const char* name;   // "project", "quick_save", "library", "pattern", "pack_list", "zip", "stock", "matching", "tile_base"
    FuzzHarness run;
};

int FuzzProject(const uint8_t* data, size_t size);
int FuzzQuickSave(const uint8_t* data, size_t size);
int FuzzLibrary(const uint8_t* data, size_t size);
int FuzzPattern(const uint8_t* data, size_t size);
int FuzzPackList(const uint8_t* data, size_t size);
int FuzzZip(const uint8_t* data, size_t size);
int FuzzStock(const uint8_t* data, size_t size);
int FuzzMatching(const uint8_t* data, size_t size);
int FuzzTileBase(const uint8_t* data, size_t size);

inline constexpr FuzzHarnessEntry kFuzzHarnesses[] = {
    {"project", FuzzProject},    {"quick_save", FuzzQuickSave}, {"library", FuzzLibrary},
    {"pattern", FuzzPattern},    {"pack_list", FuzzPackList},   {"zip", FuzzZip},
    {"stock", FuzzStock},        {"matching", FuzzMatching},    {"tile_base", FuzzTileBase},
};

class FuzzViolation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
// Throws FuzzViolation with `what` unless `holds`.
void fuzzExpect(bool holds, const QString& what);

// A folder for this process's files (in memory when /dev/shm exists), made once.
QString fuzzScratch();

// The input of a large-file harness: the first 4 bytes (little-endian) choose the file's length,
// the rest is laid over `base` from its first byte. The file is cut there, or lengthened with
// zero bytes (`sparse`: by a hole, so hundreds of MiB cost nothing) up to that length, taken
// modulo (maxLength + 1).
struct OverlaidFile {
    QByteArray head;     // what is written
    qint64 length = 0;   // the file's length (>= head.size() means a zero tail)
};
OverlaidFile overlay(const uint8_t* data, size_t size, const QByteArray& base, qint64 maxLength);
// Writes it to `path`, replacing what was there.
void writeOverlaid(const QString& path, const OverlaidFile& file);
// The seed input that reproduces `file` of `length` bytes (its first `keep` bytes laid over).
QByteArray overlaySeed(const QByteArray& file, qint64 length, qsizetype keep);

// Real files made by the program's own code, the bases of the overlays and the seed corpora.
QByteArray SampleProjectFile(bool circles);      // a small grid (3 x 2) or circle project, "Mosaic.Prj"
QByteArray SampleQuickSaveHead();                // the records and grid of a 3 x 2 quick-save file
qint64 SampleQuickSaveLength();
QByteArray SampleLibraryFile();                  // a 3-tile "imagelib.dat" (33371725 bytes)
// Writes every harness's seeds into dir/<name>/. Returns the number of files written.
int WriteFuzzSeeds(const QString& dir);

struct TileBaseKey;
// The key the tile_base harness reads every input under.
TileBaseKey FuzzTileBaseKey();
