// Standard Base64 (RFC 4648 alphabet, "=" padding), with a decoder that accepts only canonical text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/Result.h"

namespace engine::nrbf {

class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);

    // Refuses (with the character position) anything but the exact text Encode produces: characters outside the
    // alphabet, whitespace, a length that is not a multiple of 4, misplaced or missing padding, and non-zero
    // bits after the last byte.
    [[nodiscard]] static Result<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine::nrbf
