// Prefabs by resource path: fields, references, nested prefabs, independent copies, and bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

// Stands in for a shared asset: a field of this type is written in a file as a resource path, and
// the loader registered in SetUp turns the path into an object.
struct Tune {
    std::string text;
};

// Files give the number, so "drive": 1 reads as Right.
enum class Drive { Left = 0, Right = 1 };

// Both defaults are non-zero, so a value that names only one field shows whether the other was
// kept or wiped.
struct Spring {
    float spring = 1.0f;
    float damper = 2.0f;
    static void DescribeFields(StructFieldList<Spring>& f) { f.Field("spring", &Spring::spring).Field("damper", &Spring::damper); }
};

class Wheel : public Component {
public:
    float radius = 0.3f;
    static void DescribeFields(FieldList<Wheel>& f) { f.Field("radius", &Wheel::radius); }
};

// Holds one field of each kind a file can set: numbers, flag, text, enum, vector, colour,
// references to a component and to an object, list, asset and nested struct.
class Car : public Component {
public:
    float mass = 1000.0f;
    int gears = 5;
    bool automatic = false;
    std::string label;
    Drive drive = Drive::Left;
    glm::vec3 centerOfMass{0.0f};
    Color paint;
    Ref<Wheel> frontLeft;
    Ref<GameObject> body;
    std::vector<float> ratios;
    std::shared_ptr<Tune> tune;
    Spring suspension;
    // Left out of DescribeFields, so no file can set it. It stays -1 if Awake never ran, becomes
    // -2 if Awake found no wheel, and otherwise holds the wheel's radius at that moment.
    float radiusSeenInAwake = -1.0f;
    void Awake() override { radiusSeenInAwake = frontLeft ? frontLeft->radius : -2.0f; }
    // The strings are the keys used in files, and a component key missing from this list makes the
    // whole prefab fail to load.
    static void DescribeFields(FieldList<Car>& f) {
        f.Field("mass", &Car::mass)
            .Field("gears", &Car::gears)
            .Field("automatic", &Car::automatic)
            .Field("label", &Car::label)
            .Field("drive", &Car::drive)
            .Field("centerOfMass", &Car::centerOfMass)
            .Field("paint", &Car::paint)
            .Field("frontLeft", &Car::frontLeft)
            .Field("body", &Car::body)
            .Field("ratios", &Car::ratios)
            .Field("tune", &Car::tune)
            .Field("suspension", &Car::suspension);
    }
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.Path();
        std::filesystem::create_directories(root / "Car");
        // The data root is static, so each test points it at its own temporary folder before
        // anything is loaded.
        Resources::SetDataRoot(root);
        // Runs again for every test; adding the same type under the same name is accepted.
        ComponentRegistry::Get().Add<Car>("TestCar");
        ComponentRegistry::Get().Add<Wheel>("TestWheel");
        // Knows a single path and answers null for the rest, which is how a missing asset is
        // reported. It makes a new Tune per call, so two cars can share one only if the result is
        // cached.
        Resources::RegisterLoader<Tune>([](std::string_view path) -> std::shared_ptr<Tune> {
            if (path != "Sounds/Idle") return nullptr;
            return std::make_shared<Tune>(Tune{"idle"});
        });
        engine.GetSceneManager().Register("Test", 0, [](Scene&) {});
        engine.GetSceneManager().LoadSceneNow("Test");
    }
    // The cache is static and outlives the fixture, while tests reuse paths such as "Car/Car1" in
    // different folders. Without this, one test could be served what another loaded.
    void TearDown() override { Resources::ClearCache(); }
    // Takes a resource path without its extension and adds ".json". The stream is a temporary, so
    // the file is flushed and closed by the end of the statement, before a test reads it.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / (path + ".json")) << text;
    }
    // Declared first and so destroyed last: the folder is still there while the engine shuts down.
    testsupport::TempDirectory temp{"velmora-resources"};
    std::filesystem::path root;
    Engine engine;
};

// References are paths that start with the root object's own name, as in "Car1/Wheels/FL". The
// suspension leaves out its damper on purpose.
const char* const kCar = R"({
  "name": "Car1", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
  "components": [{"type": "TestCar", "mass": 1200, "gears": 6, "automatic": true, "label": "Sedan", "drive": 1,
                  "centerOfMass": [0, -0.4, 0.1], "paint": "#ff0000", "frontLeft": {"ref": "Car1/Wheels/FL"},
                  "body": {"ref": "Car1/Body"}, "ratios": [3.5, 2.1, 1.4], "tune": "Sounds/Idle",
                  "suspension": {"spring": 35000}}],
  "children": [
    {"name": "Body"},
    {"name": "Wheels", "children": [{"name": "FL", "position": [-0.8, 0, 1.3],
                                     "components": [{"type": "TestWheel", "radius": 0.35}]}]}
  ]
})";

TEST_F(ResourcesTest, PrefabSetsFieldsAndReferencesBeforeAwake) {
    // The file is called "Car 1" and the object "Car1"; the references inside follow the object's
    // name, so they must resolve all the same.
    Write("Car/Car 1", kCar);
    GameObject* car = Resources::Instantiate("Car/Car 1");
    ASSERT_NE(car, nullptr);
    Car* c = car->GetComponent<Car>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(car->tag, "Player");
    EXPECT_FLOAT_EQ(c->mass, 1200.0f);
    EXPECT_EQ(c->gears, 6);
    EXPECT_TRUE(c->automatic);
    EXPECT_EQ(c->label, "Sedan");
    EXPECT_EQ(c->drive, Drive::Right);
    EXPECT_FLOAT_EQ(c->centerOfMass.y, -0.4f);
    EXPECT_EQ(c->paint, Color::Red());
    EXPECT_EQ(c->ratios, (std::vector<float>{3.5f, 2.1f, 1.4f}));
    ASSERT_TRUE(c->tune);
    EXPECT_EQ(c->tune->text, "idle");
    EXPECT_FLOAT_EQ(c->suspension.spring, 35000.0f);
    EXPECT_FLOAT_EQ(c->suspension.damper, 2.0f) << "fields a struct value leaves out keep their defaults";
    EXPECT_EQ(c->body.Get(), car->GetTransform().Find("Body") ? &car->GetTransform().Find("Body")->GetGameObject() : nullptr);
    EXPECT_FLOAT_EQ(c->radiusSeenInAwake, 0.35f) << "Awake sees the referenced component's fields";
    EXPECT_NEAR(car->GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
    const glm::vec3 wheel = car->GetTransform().Find("Wheels/FL")->GetPosition();
    // The car stands at x = 1, turned 90 degrees about y, which swings local z onto world x. The
    // wheel's local z of 1.3 therefore gives 2.3; without the turn its local x of -0.8 would give
    // 0.2.
    EXPECT_NEAR(wheel.x, 1.0f + 1.3f, 1e-4f) << "child placement is local to the rotated parent";
}

TEST_F(ResourcesTest, InstancesAreIndependentCopiesAndAssetsAreShared) {
    Write("Car/Car1", kCar);
    GameObject* a = Resources::Instantiate("Car/Car1");
    GameObject* b = Resources::Instantiate("Car/Car1");
    ASSERT_TRUE(a && b);
    // Changes a value on the root and one on a child of the first copy; both must leave the second
    // copy as the file describes it.
    a->GetComponent<Car>()->mass = 1.0f;
    a->GetTransform().Find("Wheels/FL")->GetGameObject().GetComponent<Wheel>()->radius = 9.0f;
    EXPECT_FLOAT_EQ(b->GetComponent<Car>()->mass, 1200.0f);
    EXPECT_FLOAT_EQ(b->GetComponent<Car>()->frontLeft->radius, 0.35f);
    EXPECT_NE(a->GetComponent<Car>()->frontLeft.Get(), b->GetComponent<Car>()->frontLeft.Get())
        << "references point inside their own copy";
    // Compares pointers, not text: two separate loads would hold equal text in different objects.
    EXPECT_EQ(a->GetComponent<Car>()->tune, b->GetComponent<Car>()->tune) << "assets load once and are shared";
}

TEST_F(ResourcesTest, NestedPrefabsAndSceneFilesWithSeveralRoots) {
    Write("Car/Car1", kCar);
    // The "Player" entry overrides the prefab's name and position but gives no tag, so the tag
    // checked below comes from the car file. "Spare" reaches into the nested prefab through its
    // new name.
    Write("Levels/Lot", R"({"objects": [
        {"name": "Ground"},
        {"name": "Player", "prefab": "Car/Car1", "position": [5, 0, 0]},
        {"name": "Spare", "components": [{"type": "TestCar", "frontLeft": {"ref": "Player/Wheels/FL"}}]}]})");
    auto prefab = Resources::LoadPrefab("Levels/Lot");
    ASSERT_TRUE(prefab);
    Scene& scene = *engine.GetSceneManager().GetActiveScene();
    // The roots come back in file order, which the indexes below rely on.
    auto roots = Resources::InstantiateAll(*prefab, scene);
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[1]->name, "Player");
    EXPECT_EQ(roots[1]->tag, "Player");
    EXPECT_FLOAT_EQ(roots[1]->GetTransform().GetPosition().x, 5.0f);
    // The nested car wrote its reference as "Car1/Wheels/FL" and the spare wrote
    // "Player/Wheels/FL"; both are expected to lead to the same wheel even though the root was
    // renamed.
    EXPECT_EQ(roots[2]->GetComponent<Car>()->frontLeft.Get(), roots[1]->GetComponent<Car>()->frontLeft.Get());
}

TEST_F(ResourcesTest, BadFilesLogOneClearLineAndGiveNothing) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        const char* expected;
    };
    // Each expected text pins down where the fault is. The malformed file opens a list on its
    // third line and closes an object on the fourth, hence ":4:"; the unknown component is located
    // by its path inside the document.
    const Case cases[] = {
        {"Missing", nullptr, "resource 'Bad/Missing' not found"},
        {"Malformed", "{\n  \"name\": \"X\",\n  \"components\": [\n}", "Malformed.json:4:"},
        {"UnknownComponent", R"({"components": [{"type": "Nope"}]})", "/components/0: unknown component type 'Nope'"},
        {"UnknownField", R"({"components": [{"type": "TestCar", "wings": 2}]})", "TestCar has no field 'wings'"},
        {"BadPosition", R"({"position": [1, 2]})", "'position' must be [x, y, z]"},
    };
    for (const Case& c : cases) {
        if (c.text) Write(std::string("Bad/") + c.name, c.text);
        // A new capture per file, so the line count at the end of the loop covers that file alone.
        LogCapture log;
        EXPECT_EQ(Resources::Instantiate(std::string("Bad/") + c.name), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.expected)) << c.name << " logged: " << log.Text();
        EXPECT_EQ(log.Count("\n"), 1) << c.name << " logs exactly one line: " << log.Text();
    }
}

TEST_F(ResourcesTest, WrongFieldValuesAreLoggedAndTheRestApplies) {
    // Four values are wrong, each in its own way: a type, a reference, an asset and a key inside a
    // struct. Only "gears" is good, and it comes after the first bad one.
    Write("Car/Odd", R"({"name": "Odd", "components": [{"type": "TestCar", "mass": "heavy", "gears": 4,
                        "frontLeft": {"ref": "Odd/Nowhere"}, "tune": "Sounds/Missing",
                        "suspension": {"sprung": 1}}]})");
    LogCapture log;
    GameObject* odd = Resources::Instantiate("Car/Odd");
    // Unlike an unknown key on the component itself, a bad value costs only its own field: the
    // object is still made and the mass keeps its default of 1000.
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(log.Contains("field 'mass': expected a number"));
    EXPECT_TRUE(log.Contains("field 'frontLeft': no object 'Odd/Nowhere'"));
    EXPECT_TRUE(log.Contains("resource 'Sounds/Missing'"));
    EXPECT_TRUE(log.Contains("field 'suspension': no field 'sprung'"));
    EXPECT_EQ(odd->GetComponent<Car>()->gears, 4);
    EXPECT_FLOAT_EQ(odd->GetComponent<Car>()->mass, 1000.0f);
}

TEST_F(ResourcesTest, RegisteringANameAgainKeepsWhatParsedPrefabsPointAt) {
    Write("Car/Car1", kCar);
    auto prefab = Resources::LoadPrefab("Car/Car1");
    // Kept as a raw address, because the check below is that the registry entry neither moves nor
    // gets replaced.
    const ComponentType* first = ComponentRegistry::Get().Find("TestCar");
    ComponentRegistry::Get().Add<Car>("TestCar");
    LogCapture log;
    // The same name for a different type is refused and logged, and the first registration stands.
    ComponentRegistry::Get().Add<Wheel>("TestCar");
    EXPECT_TRUE(log.Contains("'TestCar' is already registered for another type"));
    EXPECT_EQ(ComponentRegistry::Get().Find("TestCar"), first);
    // The prefab was parsed before both later registrations, so it can only build its car if the
    // entry it was parsed against is still valid.
    GameObject* car = Resources::Instantiate(*prefab, *engine.GetSceneManager().GetActiveScene());
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->GetComponent<Car>(), nullptr);
}

TEST_F(ResourcesTest, PathsStayInsideTheDataFolder) {
    LogCapture log;
    // Covers a path that climbs out and one that is absolute. Joining to the root would not hold
    // the second: the filesystem library's operator/ drops the left side when the right side is
    // absolute.
    EXPECT_FALSE(Resources::Locate("../etc/passwd", {""}));
    EXPECT_FALSE(Resources::Locate("/etc/passwd", {""}));
    EXPECT_EQ(Resources::LoadPrefab("../outside"), nullptr);
}

}  // namespace
}  // namespace engine
