// Renders any decoded graph as readable JSON: objects nested where first reached, "$ref" where met again.
#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/nrbf/Graph.h"

namespace engine::nrbf {

struct JsonOptions {
    // Objects nested deeper than this are shown as {"$ref": id} and rendered under "objects" instead.
    uint32_t maxDepth = 32;
};

// The layout: {"root": <value>, "objects": {"<id>": <object>, ...}} where "objects" holds what could not be
// nested (depth) and what the root does not reach. A class is {"$id", "$class", "$library", members...}; an
// array {"$id", "$array", "$lengths", "$lowerBounds", "items"}; a string is plain text (a string longer than
// 256 bytes met a second time is a "$ref"). Single floats print with the fewest digits that read back to the
// same float; NaN and infinities print as strings; DateTime, TimeSpan and Decimal as small objects.
class JsonRenderer {
public:
    static nlohmann::ordered_json Render(const Graph& graph, const JsonOptions& options = {});
    // One primitive in the same forms (null for nulls and references).
    static nlohmann::ordered_json Primitive(const Value& value);
};

}  // namespace engine::nrbf
