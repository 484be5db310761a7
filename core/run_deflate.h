// Raw deflate data by runs and Huffman codes alone, for the PNG writer's strips. Filtered photo
// rows have few repeated strings for a string search to find: coding runs of one byte value as
// matches one byte back, and everything else by its own frequency, gives files a little smaller
// than zlib's level 6 in a fraction of zlib's time, since no search is made at all.
#pragma once

#include <cstddef>
#include <vector>

// Appends the deflate blocks (RFC 1951, dynamic Huffman codes) of data[0, size) to `out`, ending
// on a byte boundary. With `final` the last block ends the stream; otherwise an empty stored block
// follows, as a sync flush writes it, so that the next strip's blocks can follow directly.
void DeflateRuns(const unsigned char* data, size_t size, bool final, std::vector<unsigned char>& out);
