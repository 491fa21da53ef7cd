// A tween that walks a shake or punch path of offsets around the value its target had when it started.
#pragma once

#include <functional>
#include <utility>

#include "engine/tween/OffsetPath.h"
#include "engine/tween/TweenState.h"

namespace engine {

// The path is made when the tween starts (after its delay), from the tween's seed, so SetSeed still applies.
template <typename OffsetChannel>
class OffsetPathTween final : public TweenState {
public:
    using PathMaker = std::function<OffsetPath(std::uint64_t seed)>;
    OffsetPathTween(OffsetChannel writeTo, PathMaker pathMaker)
        : channel(std::move(writeTo)), makePath(std::move(pathMaker)) {}

protected:
    void Begin() override {
        channel.Capture();
        path = makePath(seed);
    }
    void Apply(float eased, int /*cycles*/) override { channel.Apply(EvaluateOffsetPath(path, eased)); }

private:
    OffsetChannel channel;
    PathMaker makePath;
    OffsetPath path;
};

}  // namespace engine
