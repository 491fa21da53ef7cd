// A GLSL ES 3.00 program from vertex and fragment source, compiled on first use in the current context.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Shader {
public:
    // How the renderer draws a material with this shader.
    enum class Kind { Lit, Unlit };

    Shader(std::string name, std::string vertexSource, std::string fragmentSource, Kind kind = Kind::Lit);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // The built-in shaders: "Standard" (lit, shadowed, fogged), "Standard Unshadowed" (the same, never shadowed)
    // and "Unlit" (colour × texture, fogged).
    // Unknown names give null.
    [[nodiscard]] static std::shared_ptr<Shader> Find(std::string_view name);

    [[nodiscard]] const std::string& GetName() const { return name; }
    [[nodiscard]] Kind GetKind() const { return kind; }

    // The linked program, compiling it first if needed; 0 (with a log line naming the shader) on a compile or
    // link error. The untextured variant (for materials without a main texture) is built with TEXTURED
    // undefined and reads no texture. Needs a current GL context.
    [[nodiscard]] unsigned GetProgram(bool textured = true);
    // A uniform's location in that program (cached), -1 when absent.
    [[nodiscard]] int Uniform(const char* uniformName, bool textured = true);

    // Compiles and links source directly: used for the renderer's internal programs.
    [[nodiscard]] static unsigned Build(const std::string& vertexSource, const std::string& fragmentSource,
                                        const std::string& label);

private:
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    Kind kind;
    struct Variant {
        unsigned program = 0;
        bool failed = false;
        std::unordered_map<std::string, int> uniforms;
    };
    Variant variants[2];  // untextured, textured
    unsigned long long generation = 0;
};

}  // namespace engine
