// The IronSource settings resource ("IronSourceMediationSettings"): the app keys the mediation starts with.
#pragma once

#include <memory>
#include <string>

namespace engine {
template <typename S>
class StructFieldList;
}

namespace game {

struct IronSourceMediationSettings {
    static constexpr const char* ResourcePath = "IronSourceMediationSettings";

    std::string AndroidAppKey;
    std::string IOSAppKey;

    static void DescribeFields(engine::StructFieldList<IronSourceMediationSettings>& fields);
    // Lets engine::Resources load the resource from its JSON file.
    static void RegisterLoader();
    // The resource, or null without a line when the build has none (a malformed one is an error line).
    [[nodiscard]] static std::shared_ptr<IronSourceMediationSettings> Load();
};

}  // namespace game
