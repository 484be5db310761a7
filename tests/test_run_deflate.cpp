// Deflate by runs: whatever the bytes, zlib's own inflater gives them back, in one piece or as
// strips that follow one another in a stream.
#include "core/run_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Inflates a raw deflate stream, which must end exactly where the data ends.
Bytes inflated(const Bytes& deflated, size_t expected)
{
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    Bytes out(expected + 16);
    z.next_in = const_cast<unsigned char*>(deflated.data());
    z.avail_in = uInt(deflated.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int status = inflate(&z, Z_FINISH);
    EXPECT_EQ(status, Z_STREAM_END) << (z.msg ? z.msg : "");
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the end of the stream";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

Bytes noise(size_t n, uint32_t seed, int values)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b) v = static_cast<unsigned char>(rng() % unsigned(values));
    return b;
}

}  // namespace

TEST(DeflateRuns, InflatesBackToTheSameBytes)
{
    struct Case {
        std::string what;
        Bytes data;
    };
    Bytes photoLike = noise(300000, 3, 12);  // filtered detail: small values, short runs
    for (size_t i = 0; i < photoLike.size(); i += 997) std::fill_n(photoLike.begin() + long(i), std::min<size_t>(300, photoLike.size() - i), 0);
    Bytes steps;
    for (int run = 1; run <= 600; ++run) steps.insert(steps.end(), size_t(run), static_cast<unsigned char>(run * 7));
    const Case cases[] = {
        {"nothing", {}},
        {"one byte", {42}},
        {"two different bytes", {0, 255}},
        {"runs of every length up to 600", steps},
        {"one value over several blocks", Bytes(200000, 9)},
        {"every byte value, no runs", noise(150000, 1, 256)},
        {"photo-like rows with flat stretches", photoLike},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes whole;
        DeflateRuns(c.data.data(), c.data.size(), true, whole);
        EXPECT_EQ(inflated(whole, c.data.size()), c.data);

        // Cut in three strips written one after another, as the PNG writer joins them.
        const size_t a = c.data.size() / 3, b = 2 * c.data.size() / 3;
        Bytes joined;
        DeflateRuns(c.data.data(), a, false, joined);
        DeflateRuns(c.data.data() + a, b - a, false, joined);
        DeflateRuns(c.data.data() + b, c.data.size() - b, true, joined);
        EXPECT_EQ(inflated(joined, c.data.size()), c.data);
    }
}

TEST(DeflateRuns, RunsAndSkewedBytesShrink)
{
    const Bytes flat(100000, 0);
    Bytes out;
    DeflateRuns(flat.data(), flat.size(), true, out);
    EXPECT_LT(out.size(), flat.size() / 50);

    const Bytes few = noise(100000, 2, 4);  // two bits of information a byte
    out.clear();
    DeflateRuns(few.data(), few.size(), true, out);
    EXPECT_LT(out.size(), few.size() * 3 / 10);
}
