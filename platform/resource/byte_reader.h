// A cursor over resource bytes, for the readers in this directory only.
//
// It reads little-endian values one byte at a time (never through a cast of
// a possibly unaligned pointer) and never outside its span.  A read that
// does not fit marks the reader failed and returns zero; a failed reader
// stays failed, so a parser may read a run of fields and test ok() once,
// before it uses what it read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "resource/names.h"

namespace resource {

class ByteReader {
public:
    explicit ByteReader(Bytes data) : data_(data) {}

    bool ok() const { return ok_; }
    size_t offset() const { return pos_; }
    size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }

    uint8_t u8() { return need(1) ? data_[pos_++] : 0; }

    uint16_t u16() {
        if (!need(2)) return 0;
        uint16_t value = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return value;
    }

    uint32_t u32() {
        if (!need(4)) return 0;
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | data_[pos_ + static_cast<size_t>(i)];
        pos_ += 4;
        return value;
    }

    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }

    // The next count bytes, or an empty span (and failure) when fewer are left.
    Bytes take(uint64_t count) {
        if (!need(count)) return {};
        Bytes part = data_.subspan(pos_, static_cast<size_t>(count));
        pos_ += static_cast<size_t>(count);
        return part;
    }

    void skip(uint64_t count) { take(count); }

    // Moves to the next multiple of `boundary` counted from the span's start
    // (the readers' structures are aligned relative to the resource's own
    // start, which the .res image keeps DWORD-aligned).
    void alignTo(size_t boundary) {
        size_t padding = (boundary - pos_ % boundary) % boundary;
        skip(padding);
    }

private:
    bool need(uint64_t count) {
        if (ok_ && count <= data_.size() - pos_) return true;
        ok_ = false;
        return false;
    }

    Bytes data_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace resource
