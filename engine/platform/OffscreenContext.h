// Headless rendering: a GL ES 3.0 context on EGL's surfaceless platform (Mesa) drawing into a framebuffer object.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/GraphicsContext.h"

namespace engine {

class OffscreenContext final : public GraphicsContext {
public:
    // Needs no display server. Null with `error` set when EGL or the context cannot be had.
    [[nodiscard]] static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error);
    ~OffscreenContext() override;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    [[nodiscard]] int GetWidth() const override { return width; }
    [[nodiscard]] int GetHeight() const override { return height; }
    [[nodiscard]] unsigned GetFramebuffer() const override { return framebuffer; }
    void Present() override {}
    [[nodiscard]] bool IsHeadless() const override { return true; }

    // Re-makes the framebuffer at a new size.
    void Resize(int newWidth, int newHeight);

private:
    OffscreenContext() = default;
    void CreateFramebuffer();
    void DestroyFramebuffer();

    void* display = nullptr;
    void* context = nullptr;
    unsigned framebuffer = 0;
    unsigned colorBuffer = 0;
    unsigned depthBuffer = 0;
    int width = 0;
    int height = 0;
};

}  // namespace engine
