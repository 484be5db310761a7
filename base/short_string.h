// Fixed-capacity strings and booleans as they lie inside stored records.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>

// A length byte followed by N bytes of characters. Bytes after the length are kept as they are,
// so a record loaded from a file and saved again reproduces every byte.
template <int N>
struct ShortString {
    static_assert(N > 0 && N <= 255);
    uint8_t length;
    char chars[N];

    // The text, read as the machine's 8-bit encoding (UTF-8 here); a length beyond N is cut to N.
    QString str() const { return QString::fromLocal8Bit(chars, std::min<int>(length, N)); }
    std::string bytes() const { return std::string(chars, std::min<int>(length, N)); }

    // Stores text, cut to N bytes; the bytes after the new length keep what they held.
    void assign(const QString& text) { assignBytes(text.toLocal8Bit().toStdString()); }
    void assignBytes(const std::string& b) {
        const int n = std::min<int>(static_cast<int>(b.size()), N);
        std::memcpy(chars, b.data(), static_cast<size_t>(n));
        length = static_cast<uint8_t>(n);
    }
};
static_assert(sizeof(ShortString<250>) == 251);
static_assert(sizeof(ShortString<255>) == 256);

// A one-byte Boolean of a stored record. Any non-zero byte reads as true; the byte is kept as read.
struct Bool8 {
    uint8_t value;
    operator bool() const { return value != 0; }
    Bool8& operator=(bool b) { value = b ? 1 : 0; return *this; }
};
static_assert(sizeof(Bool8) == 1);
