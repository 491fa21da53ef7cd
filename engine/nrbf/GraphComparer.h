// Structural comparison of two graphs: equal shapes and values, with object identity (sharing, cycles)
// matched one-to-one, whatever the ids. Used to check that writing and reading back loses nothing.
#pragma once

#include <string>

#include "engine/nrbf/Graph.h"

namespace engine::nrbf {

class GraphComparer {
public:
    // Compares what the two roots reach. Floats compare by bits, so NaNs match themselves. On a difference,
    // `difference` (when given) says where the walk found it.
    static bool Equivalent(const Graph& a, const Graph& b, std::string* difference = nullptr);
};

}  // namespace engine::nrbf
