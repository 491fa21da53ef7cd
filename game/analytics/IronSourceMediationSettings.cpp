// Loading the IronSource settings resource.
#include "game/analytics/IronSourceMediationSettings.h"

#include "engine/core/Resources.h"
#include "engine/core/SettingsResource.h"

namespace game {

// Load looks for the JSON file, makes sure a loader exists, then lets the resource system read it,
// filling the two app keys through the field names given here.
void IronSourceMediationSettings::DescribeFields(engine::StructFieldList<IronSourceMediationSettings>& fields) {
    fields.Field("AndroidAppKey", &IronSourceMediationSettings::AndroidAppKey)
        .Field("IOSAppKey", &IronSourceMediationSettings::IOSAppKey);
}

void IronSourceMediationSettings::RegisterLoader() {
    engine::Resources::RegisterLoader<IronSourceMediationSettings>(
        &engine::LoadSettingsResource<IronSourceMediationSettings>);
}

std::shared_ptr<IronSourceMediationSettings> IronSourceMediationSettings::Load() {
    // Checked first, so a build without the settings gets null before any load is tried.
    if (!engine::Resources::Locate(ResourcePath, {".json"})) return nullptr;
    // Allows Load to work even before AnalyticsComponents::Register has run.
    if (!engine::Resources::HasLoader(typeid(IronSourceMediationSettings))) RegisterLoader();
    return engine::Resources::Load<IronSourceMediationSettings>(ResourcePath);
}

}  // namespace game
