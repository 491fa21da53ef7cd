// UTF-8 to code points, rejecting overlong forms, surrogates and values past U+10FFFF.
#include "engine/ui/Utf8.h"

namespace engine {

// Decodes one sequence per pass: the lead byte gives the length and first bits, continuation bytes
// add six bits each, and a bad sequence yields one replacement character.
std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // minimum is the smallest value that needs this length: C0 80 decodes to 0, below
            // 0x80, and is replaced.
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        int taken = 1;
        for (; taken < length && i + static_cast<size_t>(taken) < text.size(); ++taken) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(taken)]);
            if ((next & 0xC0) != 0x80) break;
            // For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
            value = (value << 6) | (next & 0x3F);
        }
        if (taken != length || value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            out.push_back(kReplacement);
            // In E2 41, taken is 1, so 41 is still read as A.
            i += static_cast<size_t>(taken);  // resynchronise on the byte that broke the sequence
            continue;
        }
        out.push_back(value);
        i += static_cast<size_t>(length);
    }
    return out;
}

}  // namespace engine
