// Every shader of the window compiles, in every variant, both as GLSL 330 core (the desktop
// window) and as GLSL ES 3.00 (a WebGL 2 or OpenGL ES 3 context), checked with glslang's
// reference validator so no driver of this machine is needed.
#include "platform/pref_test_dir.h"

#include "platform/backends/desktop/shader_source.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace th::testing {
namespace {

struct Verdict {
    bool ok = false;
    std::string words;
};

/// Runs the validator on `text` as the stage its file name ends with.
Verdict validate(const TempDir& dir, const std::string& file, const std::string& text) {
    const auto path = dir.path() / file;
    std::ofstream(path) << text;
    const std::string command = "glslangValidator '" + path.string() + "' 2>&1";
    Verdict v;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {false, "cannot run glslangValidator"};
    std::array<char, 512> chunk{};
    while (fgets(chunk.data(), chunk.size(), pipe))
        v.words += chunk.data();
    v.ok = pclose(pipe) == 0;
    return v;
}

constexpr GlslTarget targets[] = {GlslTarget::desktop, GlslTarget::es};

const char* target_name(GlslTarget t) {
    return t == GlslTarget::es ? "es" : "desktop";
}

TEST(ShaderSource, EveryShaderCompilesForDesktopAndEs) {
    ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
        << "glslangValidator (glslang-tools) is needed to check the shaders";
    TempDir dir;
    for (const ShaderSource& s : ShaderSource::all()) {
        for (size_t variant = 0; variant < s.variants.size(); ++variant) {
            for (GlslTarget target : targets) {
                const std::string stem =
                    std::string(s.name) + "-" + std::to_string(variant) + "-" + target_name(target);
                const Verdict vertex = validate(
                    dir, stem + ".vert", ShaderSource::text(s.vertex, target, s.variants[variant]));
                EXPECT_TRUE(vertex.ok) << s.name << " vertex, variant '" << s.variants[variant]
                                       << "', " << target_name(target) << ":\n"
                                       << vertex.words;
                const Verdict fragment =
                    validate(dir, stem + ".frag",
                             ShaderSource::text(s.fragment, target, s.variants[variant]));
                EXPECT_TRUE(fragment.ok) << s.name << " fragment, variant '" << s.variants[variant]
                                         << "', " << target_name(target) << ":\n"
                                         << fragment.words;
            }
        }
    }
}

// The check has teeth: what only one of the two languages refuses is caught for that one.
TEST(ShaderSource, TheValidatorRefusesWhatEitherLanguageRefuses) {
    TempDir dir;
    struct Case {
        const char* what;
        const char* body;
        bool desktop_ok;
        bool es_ok;
    };
    const Case cases[] = {
        {"plain", "out vec4 frag;\nvoid main() { frag = vec4(1.0); }\n", true, true},
        // ES converts no int to float by itself.
        {"implicit conversion", "out vec4 frag;\nvoid main() { float f = 1; frag = vec4(f); }\n",
         true, false},
        // ES has no one-dimensional textures.
        {"sampler1D",
         "uniform sampler1D s;\nout vec4 frag;\nvoid main() { frag = texture(s, 0.5); }\n", true,
         false},
        {"broken", "out vec4 frag;\nvoid main() { frag = vec3(1.0); }\n", false, false},
    };
    for (const Case& c : cases) {
        const Verdict desktop = validate(dir, std::string("d.frag"),
                                         ShaderSource::text(c.body, GlslTarget::desktop, ""));
        const Verdict es =
            validate(dir, std::string("e.frag"), ShaderSource::text(c.body, GlslTarget::es, ""));
        EXPECT_EQ(desktop.ok, c.desktop_ok) << c.what << ":\n" << desktop.words;
        EXPECT_EQ(es.ok, c.es_ok) << c.what << ":\n" << es.words;
    }
}

TEST(ShaderSource, TextStartsWithTheVersionThenPrecisionsThenDefines) {
    const std::string desktop =
        ShaderSource::text("void main() {}\n", GlslTarget::desktop, "A 1;B");
    EXPECT_EQ(desktop, "#version 330 core\n#define A 1\n#define B\nvoid main() {}\n");
    const std::string es = ShaderSource::text("void main() {}\n", GlslTarget::es, "");
    EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;\n", 0), 0u) << es;
    EXPECT_NE(es.find("void main() {}"), std::string::npos);
}

} // namespace
} // namespace th::testing
