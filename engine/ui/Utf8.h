// UTF-8 decoding for text widgets; malformed bytes become U+FFFD so bad strings still show something.
#pragma once

#include <string>
#include <string_view>

namespace engine {

[[nodiscard]] std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
