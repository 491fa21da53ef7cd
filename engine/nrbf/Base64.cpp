// Base64 encoding and strict decoding.
#include "engine/nrbf/Base64.h"

#include <array>

namespace engine::nrbf {
namespace {

// Turns bytes into Base64 text and back, with one alphabet string behind both directions: Encode
// indexes it directly, and Decode uses a reverse table built from it at compile time. Both work in
// groups of three bytes and four characters and treat a shorter last group separately. Decode
// stops at the first problem and returns an Error with a message and a character position instead
// of the bytes decoded so far.
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries left at -1 mark bytes outside the alphabet. '=' is one of them, so padding among the
// data characters is caught by the same test.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) {
        entry = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[uint8_t(Alphabet[i])] = int8_t(i);
    }
    return table;
}

constexpr auto DecodeTable = MakeDecodeTable();

// Bytes outside printable ASCII are shown in hex, so a line feed reads as byte 0x0A in the
// message.
std::string Printable(char c) {
    const auto byte = uint8_t(c);
    if (byte >= 0x20 && byte < 0x7F) {
        return std::string("'") + c + "'";
    }
    constexpr char hex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 0xF];
}

Error InvalidAt(size_t position, std::string message) {
    return Error{"invalid Base64: " + std::move(message) + " at character " + std::to_string(position), position};
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += Alphabet[(group >> 6) & 63];
        text += Alphabet[group & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        // One byte fills 8 of the 12 bits in two characters and the rest stay zero: 0x4D gives
        // digits 19 and 16, so "TQ==".
        const uint32_t group = uint32_t(bytes[i]) << 16;
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += "==";
    } else if (rest == 2) {
        const uint32_t group = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += Alphabet[(group >> 6) & 63];
        text += '=';
    }
    return text;
}

Result<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Error{"invalid Base64: length " + std::to_string(text.size()) + " is not a multiple of 4", text.size()};
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // The length check leaves at least 4 characters here, so size - 2 is in range.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    const size_t dataChars = text.size() - padding;
    uint32_t group = 0;
    for (size_t i = 0; i < dataChars; ++i) {
        const int8_t digit = DecodeTable[uint8_t(text[i])];
        if (digit < 0) {
            if (text[i] == '=') {
                return InvalidAt(i, "padding before the end");
            }
            return InvalidAt(i, Printable(text[i]) + " is not in the alphabet");
        }
        group = (group << 6) | uint32_t(digit);
        if (i % 4 == 3) {
            bytes.push_back(uint8_t(group >> 16));
            bytes.push_back(uint8_t(group >> 8));
            bytes.push_back(uint8_t(group));
            group = 0;
        }
    }
    if (padding == 2) {
        // Two characters carry 12 bits for one byte, so the low 4 must be zero: "TQ==" decodes to
        // 0x4D, but "TR==" ends in digit 17 and is refused.
        if ((group & 0xF) != 0) {
            return InvalidAt(dataChars - 1, "non-zero bits after the last byte");
        }
        bytes.push_back(uint8_t(group >> 4));
    } else if (padding == 1) {
        if ((group & 0x3) != 0) {
            return InvalidAt(dataChars - 1, "non-zero bits after the last byte");
        }
        bytes.push_back(uint8_t(group >> 10));
        bytes.push_back(uint8_t(group >> 2));
    }
    return bytes;
}

}  // namespace engine::nrbf
