// libFuzzer target for the NRBF reader. Beyond "no crash", it checks that whatever reads also renders as JSON,
// writes, reads back to an equivalent graph, and writes again to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/nrbf/GraphComparer.h"
#include "engine/nrbf/JsonRenderer.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "nrbf fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::nrbf;
    ReaderOptions options;
    options.maxValues = 1 << 16;  // keeps each run fast; the bound itself is what is under test
    auto graph = Reader::Read(std::span<const uint8_t>(data, size), options);
    if (!graph.Ok()) {
        const Error& error = graph.Failure();
        if (!error.offset || *error.offset > size) {
            Broken("error without a position inside the input", error.ToString());
        }
        return 0;
    }
    const std::string json =
        JsonRenderer::Render(graph.Get()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (json.empty()) {
        Broken("empty JSON", "");
    }
    WriterOptions writerOptions;
    writerOptions.maxDepth = options.maxDepth;
    auto bytes = Writer::Write(graph.Get(), writerOptions);
    if (!bytes.Ok()) {
        // Our layout may nest inline records where the input kept them apart; that is the only refusal allowed.
        if (bytes.Failure().message.find("deeper than") == std::string::npos) {
            Broken("a graph that read does not write", bytes.Failure().ToString());
        }
        return 0;
    }
    auto again = Reader::Read(bytes.Get(), options);
    if (!again.Ok()) {
        Broken("our own output does not read", again.Failure().ToString());
    }
    std::string difference;
    if (!GraphComparer::Equivalent(graph.Get(), again.Get(), &difference)) {
        Broken("write and read changed the graph", difference);
    }
    auto rewritten = Writer::Write(again.Get(), writerOptions);
    if (!rewritten.Ok() || rewritten.Get() != bytes.Get()) {
        Broken("writing is not stable", rewritten.Ok() ? "different bytes" : rewritten.Failure().ToString());
    }
    return 0;
}
