#include "base/memory_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

namespace {

// The size of the system's memory pages, in which an untouched calloc block takes no memory.
constexpr std::size_t kPage = 4096;

bool allZero(const char* bytes, std::size_t n)
{
    return std::all_of(bytes, bytes + n, [](char b) { return b == 0; });
}

}  // namespace

void CopyKeepingZeroPages(void* into, const void* source, std::size_t n)
{
    char* to = static_cast<char*>(into);
    const char* from = static_cast<const char*>(source);
    std::size_t at = std::min(n, (kPage - reinterpret_cast<std::uintptr_t>(to) % kPage) % kPage);
    std::memcpy(to, from, at);
    for (; at < n; at += kPage) {
        const std::size_t len = std::min(kPage, n - at);
        if (allZero(from + at, len) && allZero(to + at, len)) continue;
        std::memcpy(to + at, from + at, len);
    }
}

void GiveBackReadOnlyPages(const void* data, std::size_t n)
{
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kPage - 1) / kPage * kPage;
    const std::uintptr_t last = (start + n) / kPage * kPage;
    // Only whole pages of the block: a page it shares with other data may hold something else.
    // Pages of a file mapping that were never written come back from the file when read again,
    // so dropping them loses nothing.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}
