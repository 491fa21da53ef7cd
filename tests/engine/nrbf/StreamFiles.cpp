// Loading of the shared test streams.
#include "tests/engine/nrbf/StreamFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/nrbf/Reader.h"

namespace engine::nrbf::test {

std::vector<uint8_t> LoadStream(const std::string& name) {
    const std::string path = std::string(VELMORA_SHARED_TESTDATA_DIR) + "/nrbf/" + name;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << "cannot open " << path;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Graph ReadStream(const std::string& name) {
    auto result = Reader::Read(LoadStream(name));
    EXPECT_TRUE(result.Ok()) << name << ": " << (result.Ok() ? "" : result.Failure().ToString());
    return result.Ok() ? result.Take() : Graph();
}

}  // namespace engine::nrbf::test
