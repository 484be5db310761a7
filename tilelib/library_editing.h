// What the library windows show and do beyond the library file itself: adding many photos with
// progress, the lines of the library browser and of the editor's tile list, and keeping the
// project's library in step with a tile mended in the editor.
#pragma once

#include "tilelib/tile_library.h"

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QStringList>

class Progress;

// A photo made ready to become a tile: everything of adding it that reads no tile of the library.
struct NewTilePhoto {
    QString fullname;            // the photo added
    QByteArray sourceBytes;      // its file, copied unchanged into "source"
    QByteArray readyBytes;       // the ready picture, encoded as its file name's extension says
    TimgColorInfo signatures[13];
};

// The two halves of TTilelib::AddImgFile2. PrepareTilePhoto reads, crops, scales and encodes the
// photo and computes its signatures; it reads only the library's header, so several photos can be
// prepared on other threads while AddTilePhoto adds earlier ones. AddTilePhoto writes the files
// and adds the tile (false when the library is full). Both throw as AddImgFile2.
NewTilePhoto PrepareTilePhoto(const TTilelib& lib, const QString& fullname);
bool AddTilePhoto(TTilelib& lib, const NewTilePhoto& photo);

// What became of the photos given to AddTilePhotos.
struct TilePhotoReport {
    int added = 0;
    int skippedExisting = 0;  // a tile of the same file name was in the library already
    int notAddedFull = 0;     // left over when the library reached its 399 tiles
    int notTried = 0;         // left over when the user cancelled
    QStringList addedPhotos;    // the photos that became tiles, in order
    QStringList skippedPhotos;  // the photos skipped for a name the library held
};

// Adds the photos in the given order, each one whose file name is not in the library yet (so the
// same file twice, or two files of one name from different folders, add the first only). Between
// files it reports the file being added, keeps the window alive and stops when cancelled. A full
// library ends the adding and counts the photos left. Throws CorvaneError naming a photo that
// cannot be read; the tiles added before it stay in the library. The photos are prepared on
// `workers` threads ahead of the adding (-1 one per processor, 0 none), which changes nothing
// but the time.
TilePhotoReport AddTilePhotos(TTilelib& lib, const QStringList& photos, Progress& progress, int workers = -1);
// "3 photos were not added: a library holds at most 399 tiles." or "" when all found room.
QString NotAddedText(const TilePhotoReport& report);

// A row of the editor's tile list: tile number i + 1 right-aligned in three places, a colon and
// four spaces, the file name (" 5:    Red Cap.jpg").
QString TileListText(int index, const QString& fileName);
// The tile's ready photo fitted into side x side on opaque white; white alone when the photo is
// missing or unreadable, so the row stays and the tile can still be opened and mended.
QImage TileListPicture(const QString& readyPath, int side = 32);

// The browser's four detail lines for a library folder.
struct LibraryDetails {
    QString name;   // "Tile Lib Name: Caps Lib"
    QString path;   // "Tile Lib path: <folder>"
    QString count;  // "Tile Count: 335"
    QString size;   // "Tile Size: 2.50x2.50 inch"
};
// Reads the header and count of folder's "imagelib.dat" (the defaults and 0 when it is missing).
LibraryDetails ReadLibraryDetails(const QString& folder, const QLocale& locale = QLocale());
// "Tile Size: 2.50x2.50" with the locale's decimal separator, then " inch" or " mm" for units 1
// and 2; any other unit gets no unit.
QString TileSizeText(const TtileLibCfg& cfg, const QLocale& locale = QLocale());

// Both libraries come from the same folder and hold tile id under the same file name.
bool SameLibraryTile(const TTilelib& a, const TTilelib& b, int id);
// After tile id of `edited` got a new ready photo, `other` (the project's library) takes its
// signatures when it is the same library holding the same tile, since both render the one photo
// on disk. Returns whether it did.
bool ShareTileSignatures(const TTilelib& edited, int id, TTilelib& other);
