// Loading of the real test streams in tests/data/nrbf/.
#include "tests/engine/nrbf/StreamFiles.h"

#include <stdexcept>

#include "engine/nrbf/Reader.h"
#include "tests/support/TestFiles.h"

namespace engine::nrbf::test {

// Turns a bare file name into a path under nrbf/, loads its bytes and parses them into a graph.
std::vector<uint8_t> LoadStream(const std::string& name) { return testsupport::ReadTestFile("nrbf/" + name); }

Graph ReadStream(const std::string& name) {
    auto result = Reader::Read(LoadStream(name));
    if (!result.Ok()) {
        // Throwing lets callers take the graph without checking a result.
        throw std::runtime_error("test stream tests/data/nrbf/" + name + " does not read: " + result.Failure().ToString());
    }
    return result.Take();
}

}  // namespace engine::nrbf::test
