// velmora-events: the event log as a readable table.
#include "tools/events/EventsTool.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "engine/core/UserData.h"
#include "sdk/analytics/EventLog.h"
#include "sdk/core/DecimalText.h"

namespace tools {

namespace {

// Reads an analytics event log and prints the events that pass the filters as aligned columns. Run
// first works through the arguments, then settles which file to read, collects the matching events
// while measuring the widest name, and prints them once the width is known. TimeText,
// ParametersText and Padded shape the cells. The table goes to out and complaints to err; the exit
// code is 2 for wrong arguments, 1 for a log that cannot be read and 0 otherwise.
constexpr const char* Usage =
    "usage: velmora-events [--data-dir DIR | --log FILE] [--event NAME]... [--sdk firebase|appsflyer|facebook]\n"
    "  Prints the analytics event log of the user data folder (or FILE) as a table.\n"
    "  --event NAME   only events of this name (repeatable)\n"
    "  --sdk NAME     only events handed to this SDK\n";

// "2025-01-02 15:04:05.123"
std::string TimeText(std::int64_t micros) {
    const std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    char millis[8];
    // The whole milliseconds are cut to their last three digits: 5,123,456 microseconds are 5 s
    // and 5123 % 1000 = 123. Leading zeros keep the column's width even.
    std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>((micros / 1000) % 1000));
    return std::string(text) + millis;
}

// name=value, text quoted so empty and spaced values stay visible; numbers as they are.
std::string ParametersText(const sdk::AnalyticsEvent& event) {
    std::string text;
    for (const sdk::AnalyticsParameter& parameter : event.parameters) {
        if (!text.empty()) text += ", ";
        text += parameter.name + "=";
        if (const auto* value = std::get_if<std::string>(&parameter.value)) {
            text += "\"" + *value + "\"";
        } else if (const auto* integer = std::get_if<std::int64_t>(&parameter.value)) {
            text += std::to_string(*integer);
        } else {
            // What is neither text nor integer must be a double here; std::get throws for another
            // type, so a new kind of value needs its own branch.
            text += sdk::ShortestDecimal(std::get<double>(parameter.value));
        }
    }
    return text;
}

std::string Padded(const std::string& text, std::size_t width) {
    // Text is never cut: at full width or beyond it comes back as it is, without a gap, so callers
    // ask for more than the longest text.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

int EventsTool::Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::filesystem::path file;
    std::set<std::string> names;
    std::optional<sdk::EventOrigin> origin;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Looked up before an option steps on to its value, so ++i stays inside the list.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--help" || argument == "-h") {
            out << Usage;
            return 0;
        }
        if ((argument == "--data-dir" || argument == "--log" || argument == "--event" || argument == "--sdk") &&
            !hasValue) {
            err << "velmora-events: " << argument << " needs a value\n" << Usage;
            return 2;
        }
        if (argument == "--data-dir") {
            engine::UserData::SetDirectory(arguments[++i]);
        } else if (argument == "--log") {
            file = arguments[++i];
        } else if (argument == "--event") {
            // Names add up over repeated options, while a repeated --sdk or --log replaces the
            // earlier one.
            names.insert(arguments[++i]);
        } else if (argument == "--sdk") {
            sdk::EventOrigin parsed{};
            if (!sdk::ParseEventOrigin(arguments[++i], parsed)) {
                err << "velmora-events: unknown SDK '" << arguments[i] << "'\n" << Usage;
                return 2;
            }
            origin = parsed;
        } else {
            err << "velmora-events: unknown argument '" << argument << "'\n" << Usage;
            return 2;
        }
    }
    // Done after all arguments, so --data-dir counts wherever it stands; a file given with --log
    // wins over it.
    if (file.empty()) file = engine::UserData::Directory() / sdk::EventLog::DefaultFileName;

    engine::Result<sdk::EventLog::Contents> contents = sdk::EventLog::Read(file);
    if (!contents) {
        err << "velmora-events: " << contents.Failure().message << "\n";
        return 1;
    }
    // The pointers refer into contents, which must stay alive and unchanged until the table is
    // printed.
    std::vector<const sdk::AnalyticsEvent*> shown;
    // Starts at the length of the heading "event", so short names cannot make the column narrower
    // than its title.
    std::size_t nameWidth = 5;
    for (const sdk::AnalyticsEvent& event : contents.Get().events) {
        // Both filters must pass: any of the given names, and the chosen SDK if there is one. No
        // filter lets everything through.
        if (!names.empty() && !names.count(event.name)) continue;
        if (origin && event.origin != *origin) continue;
        shown.push_back(&event);
        nameWidth = std::max(nameWidth, event.name.size());
    }
    out << Padded("time (UTC)", 25) << Padded("sdk", 11) << Padded("event", nameWidth + 2) << "parameters\n";
    for (const sdk::AnalyticsEvent* event : shown) {
        out << Padded(TimeText(event->timeMicros), 25) << Padded(sdk::ToString(event->origin), 11)
            << Padded(event->name, nameWidth + 2) << ParametersText(*event) << "\n";
    }
    // Skipped lines are reported apart from the table, so out stays clean for piping, and they do
    // not change the exit code.
    if (contents.Get().skippedLines > 0) {
        err << "velmora-events: skipped " << contents.Get().skippedLines << " line(s) that are not whole events\n";
    }
    return 0;
}

}  // namespace tools
