// show, export, import and decode: each reads or writes the profile entry of the key/value store.
#include "tools/profile/ProfileTool.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/UserData.h"
#include "engine/nrbf/Base64.h"
#include "engine/nrbf/JsonRenderer.h"
#include "engine/nrbf/Reader.h"
#include "game/core/Utility.h"
#include "tools/profile/ProfileJson.h"

namespace tools {
namespace {

namespace nrbf = engine::nrbf;

// Goes to standard output when help is asked for, and to the error stream when no command is
// given.
constexpr const char* Usage =
    "usage: velmora-profile [--data-dir DIR] COMMAND\n"
    "  show          print the stored profile as JSON\n"
    "  export [FILE] write the stored profile's Base64 text (to FILE, or standard output)\n"
    "  import FILE   store the Base64 text in FILE as the profile, once it reads back as one\n"
    "  decode FILE   print any NRBF stream (raw bytes or Base64 text) as JSON\n";

// What a command returns when it fails; an empty optional means success. `status` becomes the exit
// status, 1 for a failure and 2 for wrong usage, and Run puts the program's name before the
// message.
struct Failure {
    int status;
    std::string message;
};

// Indents by two spaces and leaves non-ASCII text unescaped. Invalid UTF-8 is replaced by a
// substitute character, where the default handler would throw.
std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Opened as binary so that the bytes of a raw stream arrive unchanged. An empty optional means the
// file did not open; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Strips the ends only; white space inside the text stays. The result is a view into the caller's
// characters, which must outlive it, and text that is all white space gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The stored profile's text, read from a store opened for reading only: looking never creates, changes or sets
// aside anything, whatever state the store is in.
std::optional<Failure> StoredText(std::string& text) {
    const std::filesystem::path file = engine::UserData::Directory() / "prefs.sqlite";
    // Checked first, so a missing store is reported by its path and never opened.
    if (!std::filesystem::exists(file)) return Failure{1, "no key/value store at " + file.string()};
    engine::KeyValueStore::Options options;
    options.readOnly = true;
    const engine::KeyValueStore store(file, options);
    const std::string key = engine::Device::ApplicationIdentifier();
    auto stored = store.Read(key);
    // Two separate cases: the read itself may fail, or it may succeed and find nothing under the
    // key.
    if (!stored.Ok()) return Failure{1, stored.Failure().message};
    if (!stored.Get()) return Failure{1, "no stored profile under '" + key + "'"};
    text = *stored.Get();
    return std::nullopt;
}

// Takes the stored text through Base64 and the profile reader to JSON, with a message of its own
// for each stage. Nothing reaches `out` until all of them have succeeded.
std::optional<Failure> Show(std::ostream& out) {
    std::string text;
    if (auto failure = StoredText(text)) return failure;
    auto bytes = nrbf::Base64::Decode(text);
    if (!bytes.Ok()) return Failure{1, "the stored profile is not valid Base64: " + bytes.Failure().message};
    auto player = game::Utility::ReadProfile(bytes.Get());
    if (!player.Ok()) return Failure{1, "the stored profile does not read: " + player.Failure().ToString()};
    out << Dump(ProfileJson::Render(*player.Get())) << "\n";
    return std::nullopt;
}

// Hands out the stored text without decoding it, so even a profile that Show cannot read can be
// exported.
std::optional<Failure> Export(const std::vector<std::string>& rest, std::ostream& out) {
    if (rest.size() > 1) return Failure{2, "export takes at most one FILE"};
    std::string text;
    if (auto failure = StoredText(text)) return failure;
    if (rest.empty()) {
        // The added line end does no harm on the way back: Import trims it before decoding and
        // storing.
        out << text << "\n";
        return std::nullopt;
    }
    std::ofstream file(rest[0], std::ios::binary);
    // A file that did not open fails here too, as writing to it leaves the stream in a failed
    // state.
    if (!(file << text << "\n")) return Failure{1, "cannot write " + rest[0]};
    out << "wrote the stored profile's Base64 text to " << rest[0] << "\n";
    return std::nullopt;
}

// The order matters: the file is first proved to read as a profile, then the present value is
// backed up, and only then is it overwritten. A failure before the last step leaves the stored
// profile as it was.
std::optional<Failure> Import(const std::vector<std::string>& rest, std::ostream& out) {
    if (rest.size() != 1) return Failure{2, "import takes one FILE"};
    const auto content = ReadFile(rest[0]);
    if (!content) return Failure{1, "cannot read " + rest[0]};
    const std::string text(Trimmed(*content));
    auto bytes = nrbf::Base64::Decode(text);
    if (!bytes.Ok()) return Failure{1, "refused " + rest[0] + ": " + bytes.Failure().message};
    // Read only as a test. What gets stored is the trimmed text from the file, not a profile
    // written out anew.
    auto player = game::Utility::ReadProfile(bytes.Get());
    if (!player.Ok()) {
        return Failure{1, "refused " + rest[0] + ": it does not read as a profile: " + player.Failure().ToString()};
    }
    // The shared default store, unlike the read-only one StoredText opens, because this command
    // has to write.
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    const std::string key = engine::Device::ApplicationIdentifier();
    auto previous = store.Read(key);
    // If the present value cannot be read, there is no telling whether something needs keeping, so
    // the import stops.
    if (!previous.Ok()) return Failure{1, "refused " + rest[0] + ": " + previous.Failure().message};
    if (previous.Get()) {
        // What was there is kept as it was, as the game keeps an unreadable save.
        const std::string backup = game::Utility::BackupKey(store, key, "before-import");
        // Without this copy the old profile would be lost in the write below, so a failed copy
        // ends the import.
        if (!store.CopyValue(key, backup)) {
            return Failure{1, "cannot keep the previous profile (" + store.WriteProblem() + "); nothing imported"};
        }
        out << "kept the previous profile under '" << backup << "'\n";
    }
    if (!store.SetString(key, text)) return Failure{1, "cannot store the profile (" + store.WriteProblem() + ")"};
    out << "imported " << rest[0] << " as the profile under '" << key << "'\n";
    return std::nullopt;
}

// Works on the given file alone and does not touch the store. The stream may hold any object
// graph, not just a profile.
std::optional<Failure> Decode(const std::vector<std::string>& rest, std::ostream& out) {
    if (rest.size() != 1) return Failure{2, "decode takes one FILE"};
    const auto content = ReadFile(rest[0]);
    if (!content) return Failure{1, "cannot read " + rest[0]};
    // Copied to unsigned bytes for the reader. Base64 text cannot be mistaken for a raw stream by
    // its first byte: a leading 'A' is 65, not 0. An empty file is tried as Base64 as well.
    std::vector<uint8_t> bytes(content->begin(), content->end());
    // A stream starts with its header's record type 0; anything else is taken as Base64 text.
    if (bytes.empty() || bytes[0] != 0) {
        auto decoded = nrbf::Base64::Decode(Trimmed(*content));
        if (!decoded.Ok()) {
            return Failure{1, rest[0] + " is neither an NRBF stream nor Base64 of one: " + decoded.Failure().message};
        }
        bytes = decoded.Take();
    }
    auto graph = nrbf::Reader::Read(bytes);
    if (!graph.Ok()) return Failure{1, rest[0] + ": " + graph.Failure().ToString()};
    out << Dump(nrbf::JsonRenderer::Render(graph.Get())) << "\n";
    return std::nullopt;
}

}  // namespace

// Separates the options from the words first, so --data-dir may stand before or after the command,
// and the last one given counts. The first remaining word is the command and the others are its
// arguments.
int ProfileTool::Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words;
    std::optional<std::string> dataDir;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--data-dir") {
            // Tested before stepping on, as the folder is the next argument.
            if (i + 1 == arguments.size()) {
                err << "velmora-profile: --data-dir needs a folder\n";
                return 2;
            }
            dataDir = arguments[++i];
        } else if (arguments[i] == "--help" || arguments[i] == "-h") {
            // Ends the run at once, before any folder is set or command started.
            out << Usage;
            return 0;
        } else {
            words.push_back(arguments[i]);
        }
    }
    if (words.empty()) {
        err << Usage;
        return 2;
    }
    // Applied only after the whole line has been read and before any command runs. The default
    // store is reset after the folder changes, so that Import does not go on with one from an
    // earlier folder in the same process.
    if (dataDir) {
        engine::UserData::SetDirectory(*dataDir);
        engine::KeyValueStore::ResetDefault();
    }
    const std::string command = words[0];
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    std::optional<Failure> failure;
    if (command == "show" && rest.empty()) {
        failure = Show(out);
    } else if (command == "export") {
        failure = Export(rest, out);
    } else if (command == "import") {
        failure = Import(rest, out);
    } else if (command == "decode") {
        failure = Decode(rest, out);
    } else {
        failure = Failure{2, "unknown command '" + command + "' (show, export, import, decode)"};
    }
    // The one place where a command's failure is printed, which keeps it to a single prefixed
    // message on `err`.
    if (failure) {
        err << "velmora-profile: " << failure->message << "\n";
        return failure->status;
    }
    return 0;
}

}  // namespace tools
