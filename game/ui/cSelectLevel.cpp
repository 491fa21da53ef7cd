// The page-turning panel.
#include "game/ui/cSelectLevel.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/audio/AudioController.h"

namespace game {

// Turns the level pages and runs the progress bar beside them. The previous and next buttons share
// OnPreNext, which slides the `levels` container and has LoadLevelsInfo called between the two
// halves. MoveBar animates the bar using the slide's own timing, so both follow one duration.
cSelectLevel::cSelectLevel() {
    RegisterInvokable("OnPre", [this] { OnPreNext(false); });
    RegisterInvokable("OnNext", [this] { OnPreNext(true); });
    RegisterInvokable("OnClose", [this] { OnClose(); });
}

void cSelectLevel::DescribeFields(engine::FieldList<cSelectLevel>& fields) {
    fields.Field("MainMenu", &cSelectLevel::MainMenu)
        .Field("btnPre", &cSelectLevel::btnPre)
        .Field("btnNext", &cSelectLevel::btnNext)
        .Field("levels", &cSelectLevel::levels)
        .Field("levelsProcess", &cSelectLevel::levelsProcess);
}

// Replaces whatever the slide held with the defaults: 2000 units to either side and half a second
// for each half.
void cSelectLevel::Start() { slide = PageSlide{}; }

void cSelectLevel::OnPreNext(bool isNext) {
    engine::GameObject* page = levels.Get();
    if (!page) return;
    // The panel may be destroyed while the page is still leaving, so the callback looks it up
    // again through a Ref.
    engine::Ref<cSelectLevel> self = this;
    slide.Run(page->GetTransform(), isNext, [self] {
        if (cSelectLevel* panel = self.Get()) panel->LoadLevelsInfo();
    });
}

float cSelectLevel::ProgressFor(int32_t levelCleared) {
    if (levelCleared <= 0) return 0.0f;
    return static_cast<float>(std::min<int32_t>(levelCleared, 11) / 10);
}

void cSelectLevel::SetLevelProcess(int32_t levelCleared) { MoveBar(ProgressFor(levelCleared)); }

void cSelectLevel::LoadLevelsInfo() {
    MoveBar(0.0f);
    engine::Log::Info("Set levels info");
}

void cSelectLevel::MoveBar(float to) {
    engine::Slider* bar = levelsProcess.Get();
    if (!bar) return;
    // Stops the earlier animation, or two tweens would set the bar's value at once.
    engine::Tweens::Kill(*bar);
    // Starts from the bar's present value, so an interrupted move continues without a jump. It
    // lasts as long as both halves of a slide: 2 × 0.5 = 1 second.
    engine::Tweens::Float(
        *bar, [bar] { return bar->GetValue(); }, [bar](float value) { bar->SetValue(value); }, to, 2.0f * slide.timeMove);
}

void cSelectLevel::OnClose() {
    if (AudioController* audio = AudioController::Instance()) audio->Click();
    if (engine::GameObject* menu = MainMenu.Get()) menu->SetActive(true);
    GetGameObject().SetActive(false);
}

}  // namespace game
