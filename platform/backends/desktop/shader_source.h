#pragma once
// The window's shaders, each written once for both kinds of driver: a desktop OpenGL 3.3 core
// context (GLSL 330 core) and an OpenGL ES 3 or WebGL 2 context (GLSL ES 3.00). A source holds
// only the body; the version line, the precisions ES asks for and the variant's defines are put in
// front of it when it is compiled, so every target compiles the same text.
#include <string>
#include <string_view>
#include <vector>

namespace th {

/// The shading language a context speaks.
enum class GlslTarget { desktop, es };

struct ShaderSource {
    /// What the program draws, for error messages ("world", "ui").
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
    /// The defines of each variant compiled from the source ("VARIANT 2"); one empty variant
    /// when it has none.
    std::vector<std::string> variants{""};

    /// The text a driver of `target` compiles for `body`: its version line, precisions (ES),
    /// `defines` as `#define` lines (separated by ';'), then the body.
    static std::string text(std::string_view body, GlslTarget target, std::string_view defines);
    /// The defines of a lit variant taking `shadow_taps` lookups in the sun's map (0, 1 or 4),
    /// followed by `defines`.
    static std::string lit_variant(int shadow_taps, std::string_view defines);
    /// Kinds of surface the "world" shader is compiled for (its VARIANT).
    static constexpr int surface_variants = 5;
    /// Every shader the window draws with.
    static const std::vector<ShaderSource>& all();
    /// The shader named `name`; every name the renderers use is in `all()`.
    static const ShaderSource& named(std::string_view name);
};

} // namespace th
