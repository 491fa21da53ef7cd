// Writes a Graph as a [MS-NRBF] stream laid out the way .NET's BinaryFormatter lays out its own output, so a
// .NET or Mono reader of the same classes accepts it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Result.h"

namespace engine::nrbf {

struct WriterOptions {
    // Inline value-type objects nested inside one another; the same bound as ReaderOptions::maxDepth.
    uint32_t maxDepth = 64;
};

// The layout: header (root id 1, header id from the graph), then the root, then every object the root reaches
// in first-reference order. Ids are renumbered with BinaryFormatter's counter (root 1; libraries, strings and
// value types take ids from the same counter, and looking up an object again advances it). A class is written in full
// the first time (ClassWithMembersAndTypes, or the System form for classes without a library) and as ClassWithId after.
// Strings are written where first used and referred to after; objects marked `inlineValue` are written where used with
// negative ids; every other object is referred to by MemberReference and written later as a record of its own.
// One-dimensional zero-based arrays of primitives, strings and objects use the ArraySingle* records, every other array
// a BinaryArray. Runs of nulls in arrays use ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple by length; a null
// member is ObjectNull.
class Writer {
public:
    // Fails (with the object and member at fault) on a missing root, a reference to an id the graph lacks, a
    // value that does not match its slot's declared primitive type, or an array whose shape and element count
    // disagree. Objects the root does not reach are not written.
    [[nodiscard]] static Result<std::vector<uint8_t>> Write(const Graph& graph, const WriterOptions& options = {});
};

}  // namespace engine::nrbf
