// Test helpers: the real BinaryFormatter streams of tests/data/nrbf/, and a small byte builder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nrbf/Graph.h"

namespace engine::nrbf::test {

// The bytes of one file of tests/data/nrbf/; a missing or unreadable file stops the test with one failure naming it.
std::vector<uint8_t> LoadStream(const std::string& name);

// Reads one file of tests/data/nrbf/ into a graph; a file that is missing or does not read stops the test the same way.
Graph ReadStream(const std::string& name);

// Builds byte sequences for hand-made streams.
class Bytes {
public:
    Bytes& U8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) data.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& Str(const std::string& text) {
        data.push_back(uint8_t(text.size()));  // short strings only
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    // SerializedStreamHeader with root id `root`.
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    std::vector<uint8_t> data;
};

}  // namespace engine::nrbf::test
