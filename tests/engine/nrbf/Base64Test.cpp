// Base64 against the RFC 4648 vectors, every byte value, and the strict decoder's refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nrbf/Base64.h"

namespace engine::nrbf {
namespace {

std::vector<uint8_t> BytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The lengths 0 to 6 cover each remainder modulo 3 and so each padding form: two signs, one sign
// or none. Both directions are checked against fixed text, which a round trip alone would not do.
TEST(Base64, Rfc4648Vectors) {
    const std::vector<std::pair<std::string, std::string>> vectors = {{"", ""},
                                                                      {"f", "Zg=="},
                                                                      {"fo", "Zm8="},
                                                                      {"foo", "Zm9v"},
                                                                      {"foob", "Zm9vYg=="},
                                                                      {"fooba", "Zm9vYmE="},
                                                                      {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(BytesOf(plain)), encoded);
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded.Ok()) << encoded;
        EXPECT_EQ(decoded.Get(), BytesOf(plain));
    }
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
    std::vector<uint8_t> bytes;
    // Values run down from 255 to 0, so the last byte, 0, is present only at the full length of
    // 256.
    for (int i = 0; i < 256; ++i) bytes.push_back(uint8_t(255 - i));
    // Lengths 250 to 256 pass through each remainder modulo 3 at least twice.
    for (size_t length = 250; length <= bytes.size(); ++length) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(length));
        const std::string text = Base64::Encode(part);
        // Also rules out line breaks in long output, which the strict decoder would refuse.
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        auto decoded = Base64::Decode(text);
        ASSERT_TRUE(decoded.Ok());
        EXPECT_EQ(decoded.Get(), part);
    }
}

TEST(Base64, RefusesAnythingButCanonicalText) {
    struct Case {
        const char* text;
        const char* message;
        size_t position;
    };
    // Length is judged first, so the newline in the second case is reported as length 5, at the
    // position just past the text. Padding errors point at the first '='. In "Zh==", 'h' is 33,
    // binary 100001: two bits finish the byte and the other four, 0001, must be zero. In "Zm9=",
    // '9' is 61, binary 111101, whose last two bits are left over.
    const std::vector<Case> cases = {
        {"Zg=", "length 3 is not a multiple of 4", 3},
        {"Zm9v\n", "length 5 is not a multiple of 4", 5},
        {"Zm 9", "' ' is not in the alphabet", 2},
        {"Zm-v", "'-' is not in the alphabet", 2},
        {"Zm9_", "'_' is not in the alphabet", 3},
        {"Zm9\x01", "byte 0x01 is not in the alphabet", 3},
        {"Z===", "padding before the end", 1},
        {"====", "padding before the end", 0},
        {"Zg==Zm8=", "padding before the end", 2},
        {"Zm9v====", "padding before the end", 4},
        {"Zh==", "non-zero bits after the last byte", 1},
        {"Zm9=", "non-zero bits after the last byte", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = Base64::Decode(c.text);
        ASSERT_FALSE(decoded.Ok());
        EXPECT_NE(decoded.Failure().message.find(c.message), std::string::npos) << decoded.Failure().message;
        // The offset is optional; an empty one compares unequal to a number, so a missing position
        // fails here as well.
        EXPECT_EQ(decoded.Failure().offset, c.position);
    }
}

}  // namespace
}  // namespace engine::nrbf
