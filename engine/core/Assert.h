// Programmer errors: one assertion macro, active in every build, whose hook decides what a failure does.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Called with the failed condition's text, the message and where it failed. The default hook writes one
// error line and lets the caller take its refusal path; the test main installs one that fails the test.
using AssertHook = void (*)(std::string_view condition, std::string_view message, const char* file, int line);

// Installs `hook` (null restores the default) and returns the previous one.
AssertHook SetAssertHook(AssertHook hook);
void ReportAssertFailure(std::string_view condition, std::string_view message, const char* file, int line);

// Records assertion failures instead of passing them to the hook while alive; tests that provoke a misuse
// on purpose use it to check the misuse was caught. Main thread only.
class AssertCapture {
public:
    AssertCapture();
    ~AssertCapture();
    AssertCapture(const AssertCapture&) = delete;
    AssertCapture& operator=(const AssertCapture&) = delete;

    [[nodiscard]] int Count() const { return count; }
    [[nodiscard]] const std::string& Text() const { return text; }
    [[nodiscard]] bool Contains(std::string_view fragment) const { return text.find(fragment) != std::string::npos; }

private:
    friend void ReportAssertFailure(std::string_view, std::string_view, const char*, int);
    AssertCapture* outer = nullptr;
    int count = 0;
    std::string text;
};

}  // namespace engine

// Checks a programmer's promise. Evaluates to the condition's truth, so a caller can refuse the misuse:
//   if (!VELMORA_ASSERT(index < size, "index out of range")) return nullptr;
#define VELMORA_ASSERT(condition, message)                                                         \
    (static_cast<bool>(condition)                                                                  \
         ? true                                                                                    \
         : (::engine::ReportAssertFailure(#condition, (message), __FILE__, __LINE__), false))
