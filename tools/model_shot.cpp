// model_shot: pictures of the game's models drawn by the game's own renderer, in an arena's light,
// for the documents (scripts/make-art-shots.sh).
//   model_shot OUT.png --strip MODEL [--arena NAME] [--size WxH] CLIP:SECONDS ...
//       the figure MODEL in a row, posed once for each CLIP at SECONDS into it ("rest" for its
//       rest pose), seen from the front and a little to its right;
//   model_shot OUT.png --held MODEL [--arena NAME] [--size WxH] [--fov DEGREES]
//              [--turn RIGHT DOWN] [CLIP:SECONDS]
//       the held model MODEL from the player's eye, as the level draws it, over the arena's floor
//       (the hands using the medic kit with the kit in them);
//       the camera (not the eye the model is held from) narrowed to DEGREES (60) and turned RIGHT
//       and DOWN degrees for a closer look.
// Needs a display or SDL_VIDEODRIVER=offscreen. Exits 0 with the picture written, 1 when it
// cannot draw it, 2 on bad usage.
#include "platform/app/game_data.h"
#include "platform/backends/desktop/gl_api.h"
#include "platform/backends/desktop/gltf_model.h"
#include "platform/backends/desktop/held_medic_kit.h"
#include "platform/backends/desktop/held_weapon_model.h"
#include "platform/backends/desktop/model_library.h"
#include "platform/backends/desktop/screenshot.h"
#include "platform/backends/desktop/world_renderer.h"
#include "platform/backends/desktop/world_scene.h"
#include "scenes/gameplay/arena_data.h"

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: model_shot OUT.png (--strip MODEL | --held MODEL) [--arena NAME] [--size WxH] "
    "[--fov DEGREES] [--turn RIGHT DOWN] [CLIP:SECONDS ...]\n";

struct Pose {
    std::string clip;
    float time = 0.0f;
};

int fail(const std::string& what) {
    std::fprintf(stderr, "model_shot: %s\n", what.c_str());
    return 1;
}

/// `model` posed as `pose` says ("rest": no clip); false when it has no such clip.
bool posed(const th::GltfModel& model, const Pose& pose, th::WorldModel& out) {
    std::vector<th::GltfModel::Play> plays;
    if (pose.clip != "rest") {
        const int c = model.clip(pose.clip);
        if (c < 0) return false;
        plays.push_back({c, pose.time, 1.0f});
    }
    out.model = &model;
    model.pose(plays, out.nodes, out.joints);
    return true;
}

/// The arena's floor tile laid round the middle, and its sky.
void dress(th::WorldScene& scene, th::ModelLibrary& library, const std::string& arena) {
    if (const th::GltfModel* floor = library.get("floor_" + arena)) {
        th::WorldModel w;
        posed(*floor, {"rest", 0.0f}, w);
        w.world = th::GltfModel::to_world(glm::scale(glm::mat4(1.0f), glm::vec3(16, 1, 16)));
        w.uv_scale = glm::vec2(16.0f);
        w.shadow = false;
        scene.models.push_back(std::move(w));
    }
    if (const th::GltfModel* sky = library.get("sky_" + arena)) {
        th::WorldModel w;
        posed(*sky, {"rest", 0.0f}, w);
        w.world = th::GltfModel::to_world(
            glm::scale(glm::translate(glm::mat4(1.0f), scene.camera.eye), glm::vec3(400.0f)));
        w.shadow = false;
        w.unlit = true;
        scene.sky.push_back(std::move(w));
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string out, model_name, mode, arena = "yard";
    glm::ivec2 size(0);
    float fov = 60.0f, turn_right = 0.0f, turn_down = 0.0f;
    std::vector<Pose> poses;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--strip" || a == "--held") && i + 1 < argc) {
            mode = a.substr(2);
            model_name = argv[++i];
        } else if (a == "--fov" && i + 1 < argc) {
            fov = std::strtof(argv[++i], nullptr);
        } else if (a == "--turn" && i + 2 < argc) {
            turn_right = std::strtof(argv[++i], nullptr);
            turn_down = std::strtof(argv[++i], nullptr);
        } else if (a == "--arena" && i + 1 < argc) {
            arena = argv[++i];
        } else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &size.x, &size.y) != 2 || size.x < 16 ||
                size.y < 16 || size.x > 8192 || size.y > 8192) {
                std::fprintf(stderr, "%s", usage);
                return 2;
            }
        } else if (out.empty() && a.size() > 4 && a.substr(a.size() - 4) == ".png") {
            out = a;
        } else if (const size_t colon = a.find(':'); colon != std::string::npos && colon > 0) {
            poses.push_back({a.substr(0, colon), std::strtof(a.c_str() + colon + 1, nullptr)});
        } else if (a == "rest") {
            poses.push_back({a, 0.0f});
        } else {
            std::fprintf(stderr, "%s", usage);
            return 2;
        }
    }
    if (out.empty() || mode.empty() || (mode == "held" && poses.size() > 1)) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    if (poses.empty()) poses.push_back({mode == "held" ? "idle" : "rest", 0.0f});
    if (size.x == 0)
        size = mode == "held" ? glm::ivec2(1280, 720)
                              : glm::ivec2(300 * static_cast<int>(poses.size()), 420);

    std::string error;
    const auto arenas = th::load_arenas(th::arena_data_file(), error);
    if (!arenas) return fail(error);
    const th::Arena& where = th::arena_named(*arenas, arena);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(std::string("no video: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("model_shot", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.x,
                         size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    th::GlApi gl;
    std::string missing;
    if (!context || !gl.load(missing)) return fail("no OpenGL 3.3 context " + missing);
    int code = 0;
    {
        th::ModelLibrary library(th::game_data_dir() / "models");
        for (const std::string& n :
             {model_name, "floor_" + arena, "sky_" + arena, std::string("medic_kit")})
            library.get(n);
        library.wait();
        const th::GltfModel* model = library.get(model_name);
        th::WorldRenderer renderer;
        th::WorldScene scene;
        scene.has_camera = true;
        scene.light = where.light;
        scene.light.look = arena;
        if (!model) {
            code = fail("no model " + model_name);
        } else if (!renderer.init(gl, error)) {
            code = fail(error);
        } else if (mode == "strip") {
            // One figure every 2.2 m (room for one lying down), turned a little toward the
            // camera's right, the camera far enough back to take in the row.
            const float step = 2.2f, across = step * static_cast<float>(poses.size());
            const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
            scene.camera.field_of_view = 24.0f;
            // A metre more on the picture's right (-x), where the last of the row falls.
            const float distance =
                std::max((across + 1.0f) / aspect, 2.4f) * 0.5f / std::tan(glm::radians(12.0f));
            scene.camera.eye = {-0.5f, 1.5f, distance};
            scene.camera.forward = glm::normalize(glm::vec3(-0.5f, 0.9f, 0.0f) - scene.camera.eye);
            scene.camera.right =
                glm::normalize(glm::cross(glm::vec3(0, 1, 0), scene.camera.forward));
            scene.camera.up = glm::cross(scene.camera.forward, scene.camera.right);
            dress(scene, library, arena);
            for (size_t i = 0; i < poses.size(); ++i) {
                th::WorldModel w;
                if (!posed(*model, poses[i], w)) {
                    code = fail(model_name + " has no clip " + poses[i].clip);
                    break;
                }
                // The camera looks down -z, so the world's +x is on the picture's left.
                const float x = across * 0.5f - (static_cast<float>(i) + 0.5f) * step;
                w.world = th::GltfModel::to_world(
                    glm::rotate(glm::translate(glm::mat4(1.0f), {x, 0.0f, 0.0f}),
                                glm::radians(-25.0f), glm::vec3(0, 1, 0)));
                scene.models.push_back(std::move(w));
            }
        } else {
            scene.camera.eye = {0.0f, 1.6f, 0.0f};
            scene.camera.field_of_view = std::clamp(fov, 5.0f, 120.0f);
            const glm::mat4 turn =
                glm::rotate(glm::rotate(glm::mat4(1.0f), glm::radians(turn_right), {0, 1, 0}),
                            glm::radians(turn_down), {1, 0, 0});
            scene.camera.forward = glm::vec3(turn * glm::vec4(0, 0, 1, 0));
            scene.camera.up = glm::vec3(turn * glm::vec4(0, 1, 0, 0));
            scene.camera.right = glm::vec3(turn * glm::vec4(1, 0, 0, 0));
            dress(scene, library, arena);
            th::WorldModel w;
            glm::mat4 eye(1.0f);
            eye[3] = glm::vec4(scene.camera.eye, 1.0f);
            const th::GltfModel* kit = library.get("medic_kit");
            if (model->node("kit") >= 0 && kit) {
                if (!th::HeldMedicKit::pose(scene, *model, *kit, eye, poses[0].time))
                    code = fail(model_name + " has no clip use");
            } else if (!posed(*model, poses[0], w)) {
                code = fail(model_name + " has no clip " + poses[0].clip);
            } else {
                w.world = th::HeldWeaponModel::placement(eye, 0.0f);
                w.shadow = false;
                w.tint = glm::vec3(th::HeldWeaponModel::brightness);
                scene.held_models.push_back(std::move(w));
            }
        }
        if (code == 0) {
            // Twice: the first frame builds what the second draws at its best (the shadow map).
            for (int k = 0; k < 2; ++k)
                renderer.draw(scene, size);
            const auto shot = th::Screenshot::capture(gl, size);
            if (!shot || !th::Screenshot::write_png(*shot, out, error))
                code = fail("cannot write " + out + ": " + error);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
