// The project's own test files under tests/data/: read whole, or the test stops with one line naming the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// Where a test file lives: `relative` below the repository's tests/data/.
inline std::filesystem::path TestFilePath(const std::string& relative) {
    return std::filesystem::path(VELMORA_TEST_FILES_DIR) / relative;
}

// The bytes of a test file. A missing or unreadable file throws, which GoogleTest reports as the running test's
// one failure ("... thrown in the test body"), so no test goes on with empty data.
inline std::vector<uint8_t> ReadTestFile(const std::string& relative) {
    const std::filesystem::path path = TestFilePath(relative);
    std::error_code error;
    const auto size = std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
    if (error || !std::filesystem::is_regular_file(path)) {
        throw std::runtime_error("test file " + path.string() + " is missing or not a file");
    }
    std::vector<uint8_t> bytes(size);
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file || file.gcount() != static_cast<std::streamsize>(bytes.size())) {
        throw std::runtime_error("test file " + path.string() + " cannot be read");
    }
    return bytes;
}

}  // namespace testsupport
