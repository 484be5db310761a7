// Keeping large blocks from holding memory pages nobody needs.
#pragma once

#include <cstddef>
#include <type_traits>

// memcpy of n bytes, except that memory pages which are zeros in both blocks are not written: a
// block from calloc keeps the system's untouched pages (which take no memory) wherever the copied
// record holds zeros, e.g. the unused tile slots of a library.
void CopyKeepingZeroPages(void* to, const void* from, std::size_t n);

// The same for a whole record that is a file format (plain bytes), e.g. a library record.
template <typename Record>
void CopyRecordKeepingZeroPages(Record& to, const Record& from)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    CopyKeepingZeroPages(&to, &from, sizeof(Record));
}

// Gives the system back the whole pages within [data, data + n), which must be read-only memory
// mapped from a file (content compiled into the program): they stop taking memory and are read
// from the file again should they be needed. Never call it on memory that can be written (the
// heap, a stack): its pages would read as zeros afterwards.
void GiveBackReadOnlyPages(const void* data, std::size_t n);
