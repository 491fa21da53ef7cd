// The LocalizedText component: its Text follows the current language while it is enabled, from code and from a
// prefab that names it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "sdk/localization/LocalizationComponents.h"
#include "sdk/localization/LocalizedText.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/sdk/localization/LocalizationFixture.h"

namespace sdk::test {
namespace {

class LocalizedTextTest : public engine::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        LocalizationComponents::Register();
        tables.Load();
    }

    engine::Text* AddLabel(const char* name, const char* key) {
        engine::GameObject* object = scene->CreateGameObject(name, &MakeCanvas("Canvas")->GetTransform());
        object->SetActive(false);  // the key is set before the component first shows it, as a prefab does
        auto* text = object->AddComponent<engine::Text>();
        text->text = "unset";
        object->AddComponent<LocalizedText>()->key = key;
        object->SetActive(true);
        return text;
    }

    TestTables tables;
};

TEST_F(LocalizedTextTest, FollowsTheLanguageWhileEnabled) {
    engine::Text* shown = AddLabel("Shown", "level.paused");
    engine::Text* hidden = AddLabel("Hidden", "level.paused");
    EXPECT_EQ(shown->text, "Paused");

    hidden->GetGameObject().SetActive(false);
    ASSERT_TRUE(Localization::Instance().SetCurrentLanguage("Spanish"));
    EXPECT_EQ(shown->text, "Pausa");
    EXPECT_EQ(hidden->text, "Paused");  // not listening while inactive...
    hidden->GetGameObject().SetActive(true);
    EXPECT_EQ(hidden->text, "Pausa");  // ...and up to date again when it shows

    ASSERT_TRUE(Localization::Instance().SetCurrentLanguage("Japanese"));
    EXPECT_EQ(shown->text, "一時停止");
    EXPECT_EQ(hidden->text, "一時停止");

    // A destroyed label no longer listens.
    engine::GameObject::Destroy(&shown->GetGameObject());
    Frame();
    EXPECT_EQ(Localization::LanguageChanged.Count(), 1);
}

TEST_F(LocalizedTextTest, APrefabNamesItsKey) {
    auto prefab = engine::Prefab::Parse(R"({"name": "Title", "components": [
        {"type": "RectTransform"}, {"type": "Text", "text": "Paused"}, {"type": "LocalizedText", "key": "level.paused"}]})",
                                        "Title.json");
    ASSERT_TRUE(prefab.Ok()) << prefab.Failure().ToString();
    ASSERT_TRUE(Localization::Instance().SetCurrentLanguage("French"));
    engine::GameObject* title = engine::Resources::Instantiate(*prefab.Get(), *scene);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, "Pause");
}

TEST_F(LocalizedTextTest, AnObjectWithoutTextIsOneErrorLine) {
    engine::LogCapture log;
    engine::GameObject* object = scene->CreateGameObject("Bare");
    object->SetActive(false);
    object->AddComponent<LocalizedText>()->key = "level.paused";
    object->SetActive(true);
    EXPECT_EQ(log.Count("LocalizedText on Bare has no Text"), 1);
}

}  // namespace
}  // namespace sdk::test
