// The profile as an [MS-NRBF] object graph, in the shape .NET's BinaryFormatter gives these record classes.
#pragma once

#include <memory>
#include <string>

#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Result.h"
#include "game/core/PlayerModel.h"

namespace game {

// The graph: a PlayerModel class record (members in declaration order, named as the fields), LevelModel,
// CarModel and RemoteConfig records, DriveDirect and DriveMobile as inline enumeration objects with the Int32
// member "value__", the lists as System.Collections.Generic.List`1 with "_items" (capacity long), "_size" and
// "_version", dates as DateTime primitives. Equal strings are one string object, as C# literals are; an object
// the profile holds twice is one object of the graph.
class ProfileCodec {
public:
    // The library our record classes live in, as the stream's BinaryLibrary record names it.
    static const std::string& LibraryName();

    static engine::nrbf::Graph ToGraph(const PlayerModel& player);
    // Fails, saying which member, when the root is not a PlayerModel or a member is missing or of the wrong
    // type. Members the classes do not have are ignored; a null list reads as an empty one.
    [[nodiscard]] static engine::nrbf::Result<std::shared_ptr<PlayerModel>> FromGraph(const engine::nrbf::Graph& graph);
};

}  // namespace game
