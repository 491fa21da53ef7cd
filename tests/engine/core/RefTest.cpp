// Weak handles: what they read as while their target lives, is being destroyed and is gone; and how they convert.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Wheel and Door both derive from Part and not from each other, which gives the tests an upward, a
// downward and a sideways conversion to try.
class Part : public Component {
public:
    int value = 7;
};
class Wheel : public Part {};
class Door : public Part {};

// Members are public: the case tables reach into the fixture.
class RefTest : public ::testing::Test {
public:
    // Also called by hand from a test loop: every call loads "Test" afresh and points the fields
    // at new objects, so pointers kept from before the call must not be used.
    void SetUp() override {
        engine.GetSceneManager().Register("Test", 0, [](Scene&) {});
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Test"));
        scene = engine.GetSceneManager().GetActiveScene();
        car = scene->CreateGameObject("Car");
        wheel = car->AddComponent<Wheel>();
        door = car->AddComponent<Door>();
        // The seat is a child of the car, so destroying the car must take the seat and its part
        // along. "Other" stays a root of its own, as the control that must survive.
        seat = scene->CreateGameObject("Seat", &car->GetTransform());
        seatPart = seat->AddComponent<Part>();
        other = scene->CreateGameObject("Other");
        otherPart = other->AddComponent<Part>();
    }
    Engine engine;
    Scene* scene = nullptr;
    GameObject *car = nullptr, *seat = nullptr, *other = nullptr;
    Wheel* wheel = nullptr;
    Door* door = nullptr;
    Part *seatPart = nullptr, *otherPart = nullptr;
};

// Handles convert implicitly only upwards, as pointers do; downwards is As, which checks the target's type.
static_assert(std::is_convertible_v<Ref<Wheel>, Ref<Part>>);
static_assert(std::is_convertible_v<Ref<Wheel>, Ref<Component>>);
// The refusals test is_constructible, which is stricter than is_convertible: it rules out an
// explicit conversion as well as an implicit one.
static_assert(!std::is_constructible_v<Ref<Wheel>, Ref<Part>>, "downwards only through As");
static_assert(!std::is_constructible_v<Ref<Door>, Ref<Wheel>>, "never sideways");
static_assert(!std::is_constructible_v<Ref<GameObject>, Ref<Component>>);

TEST_F(RefTest, AsGivesTheTargetOnlyWhenItIsOfThatType) {
    const Ref<Part> part = wheel;
    EXPECT_EQ(part.As<Wheel>().Get(), wheel);
    EXPECT_FALSE(part.As<Door>()) << "a wheel is no door";
    const Ref<Component> component = door;
    EXPECT_EQ(component.As<Part>().Get(), door);
    // No frame has run yet, so the wheel still exists in memory; As has to look at the destroy
    // mark as well as the type.
    GameObject::Destroy(wheel);
    EXPECT_FALSE(part.As<Wheel>()) << "a target being destroyed casts to nothing";
}

// Which handles read as gone right after one Destroy call, before the frame removes anything.
struct DestroyCase {
    const char* destroyed;
    std::function<void(RefTest&)> destroy;
    // Uses the same names as the handle list in the test below, since the two are matched by
    // string.
    std::vector<std::string> gone;  // the rest stay live
};

TEST_F(RefTest, HandlesReadAsGoneFromTheMomentDestroyIsCalled) {
    const DestroyCase cases[] = {
        {"the car object", [](RefTest& t) { GameObject::Destroy(t.car); }, {"car", "wheel", "door", "seat", "seatPart"}},
        {"the wheel alone", [](RefTest& t) { GameObject::Destroy(t.wheel); }, {"wheel"}},
        {"the child seat", [](RefTest& t) { GameObject::Destroy(t.seat); }, {"seat", "seatPart"}},
    };
    for (const DestroyCase& c : cases) {
        SCOPED_TRACE(c.destroyed);
        // The case before has destroyed part of the fixture, so each case starts from a newly
        // loaded scene.
        SetUp();
        // Ref<RefTarget> is the common base handle, letting objects and components share one list.
        // The handles are made before the destroy call, so they must notice it afterwards.
        const std::vector<std::pair<std::string, Ref<RefTarget>>> handles = {
            {"car", car}, {"wheel", wheel}, {"door", door}, {"seat", seat}, {"seatPart", seatPart}, {"other", other},
            {"otherPart", otherPart}};
        c.destroy(*this);
        for (const auto& [name, handle] : handles) {
            const bool expectGone = std::find(c.gone.begin(), c.gone.end(), name) != c.gone.end();
            // Checks both directions. For "the wheel alone" the wheel must read as gone, while the
            // car and door beside it must still resolve.
            EXPECT_EQ(handle.Get() == nullptr, expectGone) << name;
        }
        // Reading `wheel` directly is still valid, because removal waits for the frame below. The
        // seat case takes the other side: the wheel is untouched and a new handle to it is live.
        EXPECT_EQ(Ref<Wheel>(wheel).Get() == nullptr, wheel->IsBeingDestroyed()) << "a handle made during Destroy is gone too";
        engine.Frame(1.0f / 60.0f);
    }
}

TEST_F(RefTest, AHandleToARemovedTargetStaysEmptyWhenNewTargetsAreMade) {
    Ref<Part> handle = otherPart;
    Ref<Part> copy = handle;
    GameObject::Destroy(other);
    engine.Frame(1.0f / 60.0f);
    std::vector<Ref<Part>> fresh;
    // Many new parts give the table every chance to reuse the removed part's slot. A handle that
    // remembered only the slot would come back to life, pointing at a stranger.
    for (int i = 0; i < 64; ++i) fresh.emplace_back(scene->CreateGameObject("New")->AddComponent<Part>());
    EXPECT_FALSE(handle);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(handle == nullptr);
    for (const Ref<Part>& made : fresh) {
        EXPECT_TRUE(made);
        EXPECT_FALSE(made == handle);
    }
}

TEST_F(RefTest, RemovedTargetsGiveTheirSlotsBack) {
    const auto makeAndRemove = [this] {
        // Destroys only the component; its object stays behind, so the loop that follows finds the
        // "Brief" roots by name and destroys them too.
        for (int i = 0; i < 100; ++i) GameObject::Destroy(scene->CreateGameObject("Brief")->AddComponent<Part>());
        for (GameObject* object : scene->GetRootGameObjects()) {
            if (object->name == "Brief") GameObject::Destroy(object);
        }
        engine.Frame(1.0f / 60.0f);
    };
    // The first round may grow the table to its working size. The second needs just as many slots,
    // so any growth after it means that removed targets kept theirs.
    makeAndRemove();
    const size_t slots = RefTable::SlotCount();
    makeAndRemove();
    EXPECT_EQ(RefTable::SlotCount(), slots);
}

struct DeadHandleCase {
    const char* state;
    // The rows share one fixture without a reset, so each spoils a different target: none, then
    // otherPart, then the seat.
    std::function<Ref<Part>(RefTest&)> make;
};

TEST_F(RefTest, ReachingThroughAHandleWithoutATargetIsAssertedAndRefused) {
    const DeadHandleCase cases[] = {
        {"never set", [](RefTest&) { return Ref<Part>(); }},
        {"target being destroyed",
         [](RefTest& t) {
             GameObject::Destroy(t.otherPart);
             return Ref<Part>(t.otherPart);
         }},
        {"target removed",
         [](RefTest& t) {
             // Made while the part is alive, unlike the row above, whose handle is made only after
             // Destroy. The frame then really removes the target.
             Ref<Part> handle = t.seatPart;
             GameObject::Destroy(t.seat);
             t.engine.Frame(1.0f / 60.0f);
             return handle;
         }},
    };
    for (const DeadHandleCase& c : cases) {
        SCOPED_TRACE(c.state);
        const Ref<Part> handle = c.make(*this);
        // Opened after `make`, so only the two accesses below are counted: one assertion for the
        // arrow and one for the star, each followed by a throw.
        AssertCapture capture;
        EXPECT_THROW((void)handle->value, std::logic_error);
        EXPECT_THROW((void)(*handle).value, std::logic_error);
        EXPECT_EQ(capture.Count(), 2);
        EXPECT_TRUE(capture.Contains("handle")) << capture.Text();
    }
}

}  // namespace
}  // namespace engine
