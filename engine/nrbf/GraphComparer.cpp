// Graph comparison as a walk over pairs of objects with a one-to-one id mapping; no recursion, so cycles and
// long chains are fine.
#include "engine/nrbf/GraphComparer.h"

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::nrbf {
namespace {

// Decides whether two graphs have the same structure and values even when their ids differ. Walk
// starts by pairing the two roots and keeps a list of object pairs still to compare; comparing a
// pair checks its own data and pairs up the objects its slots refer to. Two maps, one for each
// direction, hold the pairing and make sure that shared objects and cycles line up. The first
// mismatch stores its description and ends the walk.
bool SameBits(const Value& a, const Value& b) {
    if (const float* x = a.As<float>()) {
        const float* y = b.As<float>();
        // With == a NaN would differ from itself and 0.0 would equal -0.0; comparing the bytes
        // avoids both.
        return y && std::memcmp(x, y, sizeof *x) == 0;
    }
    if (const double* x = a.As<double>()) {
        const double* y = b.As<double>();
        return y && std::memcmp(x, y, sizeof *x) == 0;
    }
    return a.Raw() == b.Raw();
}

class Walk {
public:
    Walk(const Graph& left, const Graph& right) : a(left), b(right) {}

    bool Run() {
        // A missing root on either side already counts as a difference, so two empty graphs do not
        // compare as equal.
        if (!Pair(a.RootId(), b.RootId(), "the roots")) {
            return false;
        }
        while (!work.empty()) {
            // The ids are copied before the pop, because CompareObjects may add to the same
            // vector. Pair checked that both exist, so neither Find returns null.
            const auto [idA, idB] = work.back();
            work.pop_back();
            if (!CompareObjects(*a.Find(idA), *b.Find(idB))) {
                return false;
            }
        }
        return true;
    }

    std::string difference;

private:
    // Returns false so that a check can record its reason and fail in a single return statement.
    bool Differ(std::string what) {
        difference = std::move(what);
        return false;
    }

    // Records that idA and idB stand for the same object; queues the pair the first time it is seen.
    bool Pair(int32_t idA, int32_t idB, const std::string& where) {
        if (!a.Find(idA) || !b.Find(idB)) {
            return Differ(where + ": a reference to a missing object");
        }
        const auto fromA = aToB.find(idA);
        const auto fromB = bToA.find(idB);
        if (fromA != aToB.end() || fromB != bToA.end()) {
            // Both directions are needed. If the left refers twice to 5 and the right to 7 and
            // then 8, aToB finds the clash; if the left has 5 and then 6 while the right has 7
            // twice, only bToA finds it.
            if (fromA == aToB.end() || fromB == bToA.end() || fromA->second != idB || fromB->second != idA) {
                return Differ(where + ": the objects are shared differently");
            }
            return true;
        }
        aToB.emplace(idA, idB);
        bToA.emplace(idB, idA);
        // A pair is queued only when it is new, so each object is compared at most once and cycles
        // come to an end.
        work.emplace_back(idA, idB);
        return true;
    }

    bool CompareObjects(const Object& x, const Object& y) {
        const std::string where = "object " + std::to_string(x.id) + " / " + std::to_string(y.id);
        if (x.kind != y.kind) {
            return Differ(where + ": different kinds");
        }
        switch (x.kind) {
            case ObjectKind::String:
                return x.text == y.text || Differ(where + ": different text");
            case ObjectKind::Class:
                if (!x.classInfo || !y.classInfo || !(*x.classInfo == *y.classInfo)) {
                    // A class object without metadata is reported as different even when the other
                    // one has none either.
                    return Differ(where + ": different class metadata");
                }
                // The root is always written as a record of its own, so only below it does the flag carry over.
                if (x.inlineValue != y.inlineValue && x.id != a.RootId()) {
                    return Differ(where + ": one is a value type, the other not");
                }
                break;
            case ObjectKind::Array:
                if (x.arrayType != y.arrayType || x.lengths != y.lengths || x.lowerBounds != y.lowerBounds ||
                    !(x.elementType == y.elementType)) {
                    return Differ(where + ": different array shape or element type");
                }
                break;
        }
        // Equal counts keep y.values[i] in range in the loop below.
        if (x.values.size() != y.values.size()) {
            return Differ(where + ": different value counts");
        }
        for (size_t i = 0; i < x.values.size(); ++i) {
            const Value& u = x.values[i];
            const Value& v = y.values[i];
            const std::string slot = where + " slot " + std::to_string(i);
            // The kinds must agree before RefId is called on both values.
            if (u.Kind() != v.Kind()) {
                return Differ(slot + ": different kinds of value");
            }
            if (u.IsRef()) {
                // Ids may differ between the graphs, so references are compared through the
                // pairing and never by number.
                if (!Pair(u.RefId(), v.RefId(), slot)) return false;
            } else if (!SameBits(u, v)) {
                return Differ(slot + ": different values");
            }
        }
        return true;
    }

    const Graph& a;
    const Graph& b;
    std::unordered_map<int32_t, int32_t> aToB;
    std::unordered_map<int32_t, int32_t> bToA;
    std::vector<std::pair<int32_t, int32_t>> work;
};

}  // namespace

bool GraphComparer::Equivalent(const Graph& a, const Graph& b, std::string* difference) {
    Walk walk(a, b);
    const bool same = walk.Run();
    // The caller's string is written only on a difference; after a match it keeps its old content.
    if (!same && difference) {
        *difference = walk.difference;
    }
    return same;
}

}  // namespace engine::nrbf
