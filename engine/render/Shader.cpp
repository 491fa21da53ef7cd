// Shader compilation and the built-in shader sources.
#include "engine/render/Shader.h"

#include <GLES3/gl3.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GpuGeneration.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

// Gives back a shader object that the caller must delete, or 0 once the driver's message is
// logged. The failed object is deleted here, so a 0 leaves nothing to release.
unsigned Compile(GLenum stage, const std::string& source, const std::string& label) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so the text stays terminated even if the driver writes nothing; a longer
        // message is cut at 2047 characters.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error("shader '" + label + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// `source` with `#define name 1` right after its #version line, which must stay first.
std::string WithDefine(const std::string& source, const char* name) {
    // For a source that opens with "#version 300 es" the newline is at index 15, so the define
    // goes in at 16. Without a newline, npos + 1 wraps to 0 and the define lands in front of the
    // text.
    const size_t versionEnd = source.find('\n') + 1;
    return source.substr(0, versionEnd) + "#define " + name + " 1\n" + source.substr(versionEnd);
}

}  // namespace

Shader::Shader(std::string shaderName, std::string vertex, std::string fragment, Kind shaderKind)
    : name(std::move(shaderName)), vertexSource(std::move(vertex)), fragmentSource(std::move(fragment)), kind(shaderKind) {}

Shader::~Shader() {
    // Program numbers belong to the context that made them. After a context change the same number
    // may name another object, so the old ones are dropped without a GL call.
    if (generation != GpuGeneration::Current()) return;
    for (const Variant& variant : variants) {
        if (variant.program) glDeleteProgram(variant.program);
    }
}

std::shared_ptr<Shader> Shader::Find(std::string_view shaderName) {
    // The statics keep each built-in alive once made, so every caller asking for a name shares one
    // Shader and its compiled programs. Creating one only stores source text, so Find itself needs
    // no GL context.
    static std::mutex mutex;
    static std::shared_ptr<Shader> standard, unshadowed, unlit;
    std::lock_guard<std::mutex> lock(mutex);
    if (shaderName == "Standard") {
        if (!standard) standard = std::make_shared<Shader>("Standard", shaders::kMeshVertex, shaders::kLitFragment, Kind::Lit);
        return standard;
    }
    if (shaderName == "Standard Unshadowed") {
        // Lit like "Standard" but never shadowed: for a large backdrop or floor where no shadow falls that
        // matters, whose per-pixel shadow lookup is most of a software-GL frame.
        if (!unshadowed) {
            // The define becomes part of the stored fragment source, so both variants carry it;
            // the textured one later gets TEXTURED inserted ahead of it.
            unshadowed = std::make_shared<Shader>("Standard Unshadowed", shaders::kMeshVertex,
                                                  WithDefine(shaders::kLitFragment, "UNSHADOWED"), Kind::Lit);
        }
        return unshadowed;
    }
    if (shaderName == "Unlit") {
        if (!unlit) unlit = std::make_shared<Shader>("Unlit", shaders::kMeshVertex, shaders::kUnlitFragment, Kind::Unlit);
        return unlit;
    }
    return nullptr;
}

unsigned Shader::Build(const std::string& vertex, const std::string& fragment, const std::string& label) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label);
    // A failed vertex stage skips the fragment stage, so only the first error is logged.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, label) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vs);
    glAttachShader(linked, fs);
    glLinkProgram(linked);
    // Deleting an attached shader only marks it; GL frees it together with the program, so no
    // shader handle has to be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(linked, sizeof(log), nullptr, log);
        Log::Error("shader '" + label + "' does not link: " + log);
        glDeleteProgram(linked);
        return 0;
    }
    return linked;
}

unsigned Shader::GetProgram(bool textured) {
    // A new context clears the failed flags and cached uniform locations along with the programs,
    // so a variant that failed before gets another try.
    if (generation != GpuGeneration::Current()) {
        for (Variant& variant : variants) variant = Variant{};
        generation = GpuGeneration::Current();
    }
    Variant& variant = variants[textured ? 1 : 0];
    // A failure is remembered: later calls return 0 at once instead of compiling and logging again
    // every frame.
    if (variant.program || variant.failed) return variant.program;
    auto variantOf = [&](const std::string& source) { return textured ? WithDefine(source, "TEXTURED") : source; };
    variant.program = Build(variantOf(vertexSource), variantOf(fragmentSource), name + (textured ? "" : " (untextured)"));
    variant.failed = variant.program == 0;
    return variant.program;
}

// Call GetProgram with the same `textured` value first: this neither builds the program nor checks
// the generation, and a lookup made while the program is 0 caches -1.
int Shader::Uniform(const char* uniformName, bool textured) {
    Variant& variant = variants[textured ? 1 : 0];
    auto it = variant.uniforms.find(uniformName);
    if (it != variant.uniforms.end()) return it->second;
    // GL ignores uniform writes to location -1, so a uniform that the compiler removed from one
    // variant can still be set without a check.
    const int location = variant.program ? glGetUniformLocation(variant.program, uniformName) : -1;
    variant.uniforms.emplace(uniformName, location);
    return location;
}

}  // namespace engine
