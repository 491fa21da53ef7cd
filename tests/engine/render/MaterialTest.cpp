// Shared materials against per-renderer property blocks, and material files.
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// Tests materials from two sides: how colours and textures reach the pixels, and how material
// files are loaded or refused. The first fixture draws two boxes that share one material, so a
// change to that material must show on both, while a property block must show only on the renderer
// it was set on. The second fixture draws nothing; it writes small files under a temporary data
// root and loads them through Resources.
class MaterialTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
        shared = UnlitColor(Color::White());
        left = AddMesh("Left", Mesh::Builtin("Builtin/Box"), shared, {-2, 0, 0}, {2, 2, 2});
        right = AddMesh("Right", Mesh::Builtin("Builtin/Box"), shared, {2, 0, 0}, {2, 2, 2});
    }
    // The 35-pixel offset suits the camera distance and box positions in SetUp; moving either can
    // put the sample off the box and onto the black background.
    Color LeftPixel(const Image& image) const { return image.At(kWidth / 2 - 35, kHeight / 2); }
    Color RightPixel(const Image& image) const { return image.At(kWidth / 2 + 35, kHeight / 2); }

    std::shared_ptr<Material> shared;
    // Both pointers are borrowed from components of scene objects and must not be used once the
    // engine is reset in TearDown.
    MeshRenderer* left = nullptr;
    MeshRenderer* right = nullptr;
};

TEST_F(MaterialTest, PropertyBlockRecoloursOneRendererAndLeavesTheSharedMaterialAlone) {
    MaterialPropertyBlock block;
    left->GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor("_DiffuseColor", Color::Red());
    left->SetPropertyBlock(block);

    const Image image = RenderFrame();
    EXPECT_TRUE(Near(LeftPixel(image), Color::Red()));
    EXPECT_TRUE(Near(RightPixel(image), Color::White()));
    // An unset name reads as white, so this line shows that red did not leak into the material,
    // and HasColor shows that nothing was stored under the name at all.
    EXPECT_EQ(shared->GetColor("_DiffuseColor"), Color::White());
    EXPECT_FALSE(shared->HasColor("_DiffuseColor"));

    // Reading the block back and writing white restores the look (as the obstacle flash ends).
    left->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_DiffuseColor"), Color::Red());
    block.SetColor("_DiffuseColor", Color::White());
    left->SetPropertyBlock(block);
    // The block still holds an entry; white restores the look because it leaves the base colour
    // unchanged when multiplied.
    EXPECT_TRUE(Near(LeftPixel(RenderFrame()), Color::White()));
}

TEST_F(MaterialTest, BlockColoursMultiplyTheMaterialsBaseColourAndUnknownNamesChangeNothing) {
    // This sets the base colour, separate from the named colour in the block. The left box shows
    // their product per channel: 0.5·1, 0.5·0, 1·1 gives (0.5, 0, 1).
    shared->SetColor(Color{0.5f, 0.5f, 1.0f, 1.0f});
    MaterialPropertyBlock block;
    block.SetColor("_DiffuseColor", Color{1.0f, 0.0f, 1.0f, 1.0f});
    left->SetPropertyBlock(block);
    MaterialPropertyBlock unknown;
    unknown.SetColor("_NoSuchColor", Color::Red());
    right->SetPropertyBlock(unknown);
    const Image image = RenderFrame();
    EXPECT_TRUE(Near(LeftPixel(image), Color{0.5f, 0.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(Near(RightPixel(image), Color{0.5f, 0.5f, 1.0f, 1.0f}));
}

TEST_F(MaterialTest, ChangingTheSharedMainTextureRepaintsEveryRendererInEveryScene) {
    // A third renderer in the persistent scene uses the same material.
    GameObject* survivor = GetScene().CreateGameObject("Survivor");
    survivor->GetTransform().SetPosition({0, 3, 0});
    auto* survivorRenderer = survivor->AddComponent<MeshRenderer>();
    survivorRenderer->mesh = Mesh::Builtin("Builtin/Box");
    survivorRenderer->SetSharedMaterial(shared);
    // Moves the object out of the active scene, so the frame below must draw from more than one
    // loaded scene.
    GameObject::DontDestroyOnLoad(survivor);
    EXPECT_EQ(&survivor->GetScene(), &engine->GetSceneManager().GetPersistentScene());

    shared->SetMainTexture(Texture::Solid(0, 0, 255));
    const Image image = RenderFrame();
    EXPECT_TRUE(Near(LeftPixel(image), Color{0, 0, 1, 1}));
    EXPECT_TRUE(Near(RightPixel(image), Color{0, 0, 1, 1}));
    const glm::vec3 top = GetScene().Find("Camera")->GetComponent<Camera>()->WorldToScreenPoint({0, 3, 0}, kWidth, kHeight);
    // Screen y counts up from the bottom while image row 0 is the top, hence the flip. The ray to
    // the box's centre meets its front face at y = 3 · 9.5 / 10 = 2.85, within the face's 2.5 to
    // 3.5.
    EXPECT_TRUE(Near(image.At(static_cast<int>(top.x), kHeight - 1 - static_cast<int>(top.y)), Color{0, 0, 1, 1}));
}

class MaterialFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderModule::Register();
        // The process id keeps test processes that run at the same time out of each other's files.
        root = std::filesystem::temp_directory_path() / ("velmora_material_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Materials");
        std::filesystem::create_directories(root / "Textures");
        // The data root is shared by the whole process, so TearDown must put it back or later
        // tests would load from a deleted directory.
        previousRoot = Resources::GetDataRoot();
        Resources::SetDataRoot(root);
    }
    void TearDown() override {
        Resources::SetDataRoot(previousRoot);
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load follows. The parent directory must already exist.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

    std::filesystem::path root, previousRoot;
};

TEST_F(MaterialFileTest, LoadingByPathReturnsOneSharedInstanceWithTheFilesValues) {
    Write("Materials/Body.material",
          R"({"shader": "Unlit", "color": "#ff8000", "colors": {"_DiffuseColor": [0.5, 0.5, 0.5]},
              "mainTextureScale": [2, 3], "renderMode": "Transparent"})");
    auto first = Resources::Load<Material>("Materials/Body");
    ASSERT_TRUE(first);
    // Compares pointers, not contents. The first result is still held here, so this does not show
    // whether an unused material stays cached.
    EXPECT_EQ(first, Resources::Load<Material>("Materials/Body"));
    EXPECT_EQ(first->GetShader()->GetName(), "Unlit");
    // Hex 80 is 128 / 255, about 0.502, so the green channel needs the tolerance.
    EXPECT_TRUE(Near(first->GetColor(), Color{1.0f, 0.5f, 0.0f, 1.0f}, 0.01f));
    // The file gives three components; alpha is filled in as 1.
    EXPECT_EQ(first->GetColor("_DiffuseColor"), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(first->mainTextureScale, glm::vec2(2, 3));
    EXPECT_EQ(first->renderMode, Material::RenderMode::Transparent);
}

TEST_F(MaterialFileTest, BadFilesGiveNullAndALogLineNamingTheFileAndTheReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{not json", "not a JSON object"},
        {R"({"shader": "Glossy"})", "unknown shader 'Glossy'"},
        {R"({"color": "blue"})", "'color'"},
        {R"({"mainTexture": "Textures/Missing"})", "Textures/Missing"},
        {R"({"renderMode": "Cutout"})", "renderMode"},
    };
    int index = 0;
    for (const auto& entry : cases) {
        // A fresh name for each case keeps an earlier load from answering for this one.
        const std::string name = "Bad" + std::to_string(index++);
        Write("Materials/" + name + ".material", entry.text);
        // Declared inside the loop so that a message from an earlier case cannot satisfy the
        // checks.
        LogCapture log;
        EXPECT_FALSE(Resources::Load<Material>("Materials/" + name)) << entry.text;
        EXPECT_TRUE(log.Contains(name + ".material")) << log.Text();
        EXPECT_TRUE(log.Contains(entry.reason)) << log.Text();
    }
    LogCapture log;
    EXPECT_FALSE(Resources::Load<Material>("Materials/Absent"));
    EXPECT_TRUE(log.Contains("Materials/Absent"));
}

}  // namespace
}  // namespace engine
