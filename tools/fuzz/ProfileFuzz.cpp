// libFuzzer target for reading a stored profile: any stream either fails cleanly or gives a profile that
// stores and reads back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/core/ProfileCodec.h"

namespace {

// Turns the input into a graph and the graph into a player, taking a refusal at either step as a
// clean end. A player that does come out is stored, read back and stored again, and from then on a
// refusal or differing bytes aborts the process, which is how the fuzzer learns of a finding.
[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "profile fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

std::vector<uint8_t> Store(const game::PlayerModel& player) {
    auto bytes = engine::nrbf::Writer::Write(game::ProfileCodec::ToGraph(player));
    if (!bytes.Ok()) Broken("a profile that read does not write", bytes.Failure().ToString());
    return bytes.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::nrbf;
    ReaderOptions options;
    options.maxValues = 1 << 16;
    auto graph = Reader::Read(std::span<const uint8_t>(data, size), options);
    if (!graph.Ok()) return 0;
    auto player = game::ProfileCodec::FromGraph(graph.Get());
    if (!player.Ok()) return 0;
    const std::vector<uint8_t> stored = Store(*player.Get());
    auto again = Reader::Read(stored, options);
    if (!again.Ok()) Broken("a stored profile does not read", again.Failure().ToString());
    auto back = game::ProfileCodec::FromGraph(again.Get());
    if (!back.Ok()) Broken("a stored profile is not a profile", back.Failure().ToString());
    // Compares the second store with the first and not with the input, whose bytes need not follow
    // the writer's own layout.
    if (Store(*back.Get()) != stored) Broken("storing is not stable", "different bytes");
    return 0;
}
