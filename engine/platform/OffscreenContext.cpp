// EGL surfaceless context set-up and the offscreen framebuffer.
#include "engine/platform/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>

namespace engine {

// Sets up a GL ES 3.0 context that has no window or surface and gives it a framebuffer object to
// draw into. Create goes from display to API, config and context, undoing the earlier steps when a
// later one fails. The framebuffer comes last because GL calls act on the current context. Resize
// replaces the framebuffer and its two renderbuffers but keeps the context.
std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string& error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL lacks eglGetPlatformDisplayEXT (needs Mesa's EGL)";
        return nullptr;
    }
    // The surfaceless platform takes no native display (EGL_DEFAULT_DISPLAY, a null pointer).
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "EGL's surfaceless platform is not available (is libegl-mesa0 installed?)";
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL cannot bind the OpenGL ES API";
        eglTerminate(display);
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &configCount);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // configCount stays 0 when no config matches. The context is then requested without one, since
    // drawing goes to a framebuffer object and not to an EGL surface.
    EGLContext context = eglCreateContext(display, configCount > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                          contextAttributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "EGL could not create a GL ES 3.0 context without a surface";
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
        return nullptr;
    }
    // From here the object owns the context, so the failure return below releases it and the
    // framebuffer through the destructor.
    std::unique_ptr<OffscreenContext> result(new OffscreenContext());
    result->display = display;
    result->context = context;
    // GL treats a framebuffer with a zero-sized attachment as incomplete, so each side is at least
    // one pixel: 0 x 720 becomes 1 x 720.
    result->width = std::max(1, width);
    result->height = std::max(1, height);
    result->CreateFramebuffer();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return nullptr;
    }
    return result;
}

OffscreenContext::~OffscreenContext() {
    // Deleting GL objects needs a current context, so this comes before the context is let go.
    DestroyFramebuffer();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    // The display stays initialised: EGL displays are per process and other contexts may follow.
}

// Takes its size from width and height, which must be set beforehand. It leaves the new
// framebuffer bound, and Create's completeness check relies on that.
void OffscreenContext::CreateFramebuffer() {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
}

void OffscreenContext::DestroyFramebuffer() {
    // Zero means nothing is held, so a repeated call does nothing.
    if (!framebuffer) return;
    glDeleteRenderbuffers(1, &colorBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    glDeleteFramebuffers(1, &framebuffer);
    framebuffer = colorBuffer = depthBuffer = 0;
}

// A name obtained earlier from GetFramebuffer is deleted here, so callers must ask for it again
// afterwards.
void OffscreenContext::Resize(int newWidth, int newHeight) {
    DestroyFramebuffer();
    width = std::max(1, newWidth);
    height = std::max(1, newHeight);
    CreateFramebuffer();
}

}  // namespace engine
