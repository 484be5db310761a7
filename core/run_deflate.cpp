#include "core/run_deflate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kBlockBytes = 64 * 1024;  // input per block: its codes follow the picture's changes
constexpr int kMinRun = 3, kMaxRun = 258;  // the match lengths deflate can say
constexpr int kEndOfBlock = 256;
constexpr int kLiteralLengthCodes = 286;
constexpr int kMaxCodeBits = 15, kMaxCodeLengthBits = 7;
// The order in which a block header gives the code lengths of the code-length alphabet.
constexpr std::array<int, 19> kCodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// A match length 3..258 as its length code 257..285 and the extra bits after it.
struct LengthCode {
    uint16_t code = 0;
    uint8_t extraBits = 0;
    uint16_t extra = 0;
};

const std::array<LengthCode, kMaxRun + 1>& lengthCodes()
{
    static const std::array<LengthCode, kMaxRun + 1> table = [] {
        constexpr std::array<int, 29> base = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        constexpr std::array<int, 29> bits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        std::array<LengthCode, kMaxRun + 1> t{};
        for (int length = kMinRun; length <= kMaxRun; ++length) {
            int c = 28;
            while (base[size_t(c)] > length) --c;
            t[size_t(length)] = {uint16_t(257 + c), uint8_t(bits[size_t(c)]), uint16_t(length - base[size_t(c)])};
        }
        return t;
    }();
    return table;
}

// Bits written least significant first, as deflate packs them, into room made ahead.
class BitWriter {
public:
    BitWriter(std::vector<unsigned char>& out, size_t room) : out_(out), start_(out.size())
    {
        out_.resize(start_ + room + 8);
        at_ = out_.data() + start_;
    }
    ~BitWriter() { out_.resize(size_t(at_ - out_.data())); }

    void put(uint32_t value, int count)
    {
        bits_ |= uint64_t(value) << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            for (int i = 0; i < 4; ++i) at_[i] = static_cast<unsigned char>(bits_ >> (8 * i));
            at_ += 4;
            bits_ >>= 32;
            filled_ -= 32;
        }
    }
    // Pads with zero bits to the next byte and writes out what is held.
    void alignToByte()
    {
        for (; filled_ > 0; filled_ -= 8) {
            *at_++ = static_cast<unsigned char>(bits_);
            bits_ >>= 8;
        }
        filled_ = 0;
        bits_ = 0;
    }
    void bytes(const unsigned char* data, size_t n)
    {
        std::memcpy(at_, data, n);
        at_ += n;
    }

private:
    std::vector<unsigned char>& out_;
    const size_t start_;
    unsigned char* at_ = nullptr;
    uint64_t bits_ = 0;
    int filled_ = 0;
};

// Code lengths of a Huffman code for `freq`, none longer than `limit`. Symbols that never occur
// get no code; at least two symbols get one, so the code is complete as inflaters require.
std::vector<uint8_t> codeLengths(std::vector<uint32_t> freq, int limit)
{
    const int n = int(freq.size());
    int used = int(std::count_if(freq.begin(), freq.end(), [](uint32_t f) { return f > 0; }));
    for (int s = 0; used < 2 && s < n; ++s)
        if (freq[size_t(s)] == 0) {
            freq[size_t(s)] = 1;
            ++used;
        }
    std::vector<int> leaves;
    for (int s = 0; s < n; ++s)
        if (freq[size_t(s)] > 0) leaves.push_back(s);
    std::vector<uint8_t> lengths(size_t(n), 0);
    std::vector<uint64_t> weight(size_t(2 * n));
    std::vector<int> parent(size_t(2 * n));
    std::vector<int> depth(size_t(2 * n));
    for (;;) {
        // Two queues: the leaves by weight, and the inner nodes, which are made in order of weight.
        std::stable_sort(leaves.begin(), leaves.end(), [&](int a, int b) { return freq[size_t(a)] < freq[size_t(b)]; });
        const int count = int(leaves.size());
        for (int i = 0; i < count; ++i) weight[size_t(i)] = freq[size_t(leaves[size_t(i)])];
        int nextLeaf = 0, nextInner = count, made = count;
        const auto takeLightest = [&] {
            if (nextLeaf < count && (nextInner >= made || weight[size_t(nextLeaf)] <= weight[size_t(nextInner)]))
                return nextLeaf++;
            return nextInner++;
        };
        for (int k = 0; k < count - 1; ++k) {
            const int a = takeLightest(), b = takeLightest();
            weight[size_t(made)] = weight[size_t(a)] + weight[size_t(b)];
            parent[size_t(a)] = parent[size_t(b)] = made;
            ++made;
        }
        // The root is the last node made; every other node hangs below one made after it.
        depth[size_t(made - 1)] = 0;
        int longest = 0;
        for (int node = made - 2; node >= 0; --node) {
            depth[size_t(node)] = depth[size_t(parent[size_t(node)])] + 1;
            if (node < count) longest = std::max(longest, depth[size_t(node)]);
        }
        if (longest <= limit) {
            for (int i = 0; i < count; ++i) lengths[size_t(leaves[size_t(i)])] = uint8_t(depth[size_t(i)]);
            return lengths;
        }
        // Too deep: flatten the frequencies and build again (costs a little compression).
        for (const int s : leaves) freq[size_t(s)] = freq[size_t(s)] / 2 + 1;
    }
}

// Canonical codes for the lengths, bit-reversed for writing least significant bit first.
std::vector<uint16_t> canonicalCodes(const std::vector<uint8_t>& lengths)
{
    std::array<int, kMaxCodeBits + 2> count{};
    for (const uint8_t l : lengths) ++count[l];
    count[0] = 0;
    std::array<int, kMaxCodeBits + 2> next{};
    int code = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
        code = (code + count[size_t(bits - 1)]) << 1;
        next[size_t(bits)] = code;
    }
    std::vector<uint16_t> codes(lengths.size(), 0);
    for (size_t s = 0; s < lengths.size(); ++s) {
        const int l = lengths[s];
        if (l == 0) continue;
        uint32_t c = uint32_t(next[size_t(l)]++), reversed = 0;
        for (int i = 0; i < l; ++i, c >>= 1) reversed = (reversed << 1) | (c & 1);
        codes[s] = uint16_t(reversed);
    }
    return codes;
}

// The code lengths of both alphabets as the header says them: runs of zeros (17, 18) and repeats
// of the length before (16), each symbol with its extra value.
struct LengthSymbol {
    uint8_t symbol, extra;
};

std::vector<LengthSymbol> runLengthCoded(const std::vector<uint8_t>& lengths)
{
    std::vector<LengthSymbol> out;
    for (size_t i = 0; i < lengths.size();) {
        const uint8_t l = lengths[i];
        size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == l) ++run;
        size_t left = run;
        if (l == 0) {
            while (left >= 11) {
                const size_t take = std::min<size_t>(left, 138);
                out.push_back({18, uint8_t(take - 11)});
                left -= take;
            }
            if (left >= 3) {
                out.push_back({17, uint8_t(left - 3)});
                left = 0;
            }
        } else {
            out.push_back({l, 0});
            --left;
            while (left >= 3) {
                const size_t take = std::min<size_t>(left, 6);
                out.push_back({16, uint8_t(take - 3)});
                left -= take;
            }
        }
        for (; left > 0; --left) out.push_back({l, 0});
        i += run;
    }
    return out;
}

// A block's symbols, two bytes each: a literal byte as itself, a run of n bytes after a literal
// (a match one byte back) as 256 + n.
constexpr int kSymbols = 256 + kMaxRun + 1;

void writeBlock(BitWriter& bits, const unsigned char* data, size_t size, bool last, std::vector<uint16_t>& symbols)
{
    const auto& lengthTable = lengthCodes();
    symbols.resize(size);
    size_t count = 0;
    std::array<uint32_t, kSymbols> uses{};
    for (size_t i = 0; i < size;) {
        const unsigned char b = data[i];
        symbols[count++] = b;
        ++uses[b];
        ++i;
        if (i + 2 < size && data[i] == b && data[i + 1] == b && data[i + 2] == b) {
            const size_t limit = std::min(size, i + size_t(kMaxRun));
            size_t end = i + 3;
            while (end < limit && data[end] == b) ++end;
            const size_t run = end - i;
            symbols[count++] = uint16_t(256 + run);
            ++uses[256 + run];
            i = end;
        }
    }
    std::vector<uint32_t> freq(kLiteralLengthCodes, 0);
    for (int b = 0; b < 256; ++b) freq[size_t(b)] = uses[size_t(b)];
    for (int run = kMinRun; run <= kMaxRun; ++run) freq[lengthTable[size_t(run)].code] += uses[size_t(256 + run)];
    freq[kEndOfBlock] = 1;

    const std::vector<uint8_t> litLengths = codeLengths(freq, kMaxCodeBits);
    const std::vector<uint16_t> litCodes = canonicalCodes(litLengths);
    int hlit = kLiteralLengthCodes;
    while (hlit > 257 && litLengths[size_t(hlit - 1)] == 0) --hlit;
    // Every run is one byte back: distance code 0. Two one-bit distance codes make a complete code.
    const std::vector<uint8_t> distLengths = {1, 1};

    std::vector<uint8_t> all(litLengths.begin(), litLengths.begin() + hlit);
    all.insert(all.end(), distLengths.begin(), distLengths.end());
    const std::vector<LengthSymbol> header = runLengthCoded(all);
    std::vector<uint32_t> headerFreq(19, 0);
    for (const LengthSymbol& s : header) ++headerFreq[s.symbol];
    const std::vector<uint8_t> headerLengths = codeLengths(headerFreq, kMaxCodeLengthBits);
    const std::vector<uint16_t> headerCodes = canonicalCodes(headerLengths);
    int hclen = 19;
    while (hclen > 4 && headerLengths[size_t(kCodeLengthOrder[size_t(hclen - 1)])] == 0) --hclen;

    bits.put(last ? 1 : 0, 1);
    bits.put(2, 2);  // dynamic Huffman codes
    bits.put(uint32_t(hlit - 257), 5);
    bits.put(uint32_t(distLengths.size() - 1), 5);
    bits.put(uint32_t(hclen - 4), 4);
    for (int i = 0; i < hclen; ++i) bits.put(headerLengths[size_t(kCodeLengthOrder[size_t(i)])], 3);
    for (const LengthSymbol& s : header) {
        bits.put(headerCodes[s.symbol], headerLengths[s.symbol]);
        if (s.symbol == 16) bits.put(s.extra, 2);
        else if (s.symbol == 17) bits.put(s.extra, 3);
        else if (s.symbol == 18) bits.put(s.extra, 7);
    }
    // Each symbol's code and its length in one word; for a run the whole match: length code, extra
    // bits and distance code 0 (one byte back: a zero bit).
    std::array<uint32_t, kSymbols> packed{};
    for (int b = 0; b < 256; ++b) packed[size_t(b)] = uint32_t(litCodes[size_t(b)]) | uint32_t(litLengths[size_t(b)]) << 24;
    for (int run = kMinRun; run <= kMaxRun; ++run) {
        const LengthCode& lc = lengthTable[size_t(run)];
        const int length = litLengths[lc.code];
        packed[size_t(256 + run)] = (uint32_t(litCodes[lc.code]) | uint32_t(lc.extra) << length) |
                                    uint32_t(length + lc.extraBits + 1) << 24;
    }
    for (size_t k = 0; k < count; ++k) {
        const uint32_t p = packed[symbols[k]];
        bits.put(p & 0xFFFFFFu, int(p >> 24));
    }
    bits.put(litCodes[kEndOfBlock], litLengths[kEndOfBlock]);
}

}  // namespace

void DeflateRuns(const unsigned char* data, size_t size, bool final, std::vector<unsigned char>& out)
{
    // At most 15 bits a byte, and a header of under 320 bytes a block.
    const size_t blocks = size / kBlockBytes + 1;
    BitWriter bits(out, size * 2 + blocks * 320 + 16);
    std::vector<uint16_t> symbols;
    size_t at = 0;
    do {
        const size_t take = std::min(kBlockBytes, size - at);
        writeBlock(bits, data + at, take, final && at + take == size, symbols);
        at += take;
    } while (at < size);
    if (!final) {
        bits.put(0, 3);  // an empty stored block: not the last, type 0
        bits.alignToByte();
        const unsigned char empty[4] = {0x00, 0x00, 0xFF, 0xFF};
        bits.bytes(empty, 4);
    }
    bits.alignToByte();
}
