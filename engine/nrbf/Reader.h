// Reads a [MS-NRBF] stream (BinaryFormatter output) into a Graph, defensively: bad input gives an Error with
// the byte offset, never a crash, an exception or an allocation the stream cannot justify.
#pragma once

#include <cstdint>
#include <span>

#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Result.h"

namespace engine::nrbf {

struct ReaderOptions {
    // Records nested inside member values or array elements (inline structs, strings, arrays).
    uint32_t maxDepth = 64;
    // Member values and array elements over the whole stream; null runs can describe millions of slots in a
    // few bytes, so this caps what one stream can make us allocate.
    uint64_t maxValues = uint64_t{1} << 22;
};

class Reader {
public:
    // Reads one stream from its header up to and including its MessageEnd record; bytes after it are ignored,
    // as BinaryFormatter ignores them. References may point forwards or backwards and may form cycles; every
    // one must name an object of the stream.
    [[nodiscard]] static Result<Graph> Read(std::span<const uint8_t> bytes, const ReaderOptions& options = {});
};

}  // namespace engine::nrbf
