// The game's own models as the window reads and poses them: every soldier and held weapon of the
// list read from its glTF file (in a worker thread, never on the caller's), posed at rest where it
// was modelled, its clips blended, mirrored into the game's left-handed world; soldiers playing
// the clip their kit state calls for, and the weapon in hand its own.
#include "desktop_fixture.h"

#include "app/desktop_figures.h"
#include "level/air_strike_jet.h"
#include "scenes/gameplay/level_props.h"

#include "platform/animation/renderer.h"
#include "platform/app/camera.h"
#include "platform/app/game_data.h"
#include "platform/app/scene_lighting.h"
#include "platform/assets/model_manifest.h"
#include "platform/backends/desktop/arena_dresser.h"
#include "platform/backends/desktop/gltf_model.h"
#include "platform/backends/desktop/held_weapon_model.h"
#include "platform/backends/desktop/model_library.h"
#include "platform/backends/desktop/world_scene.h"
#include "platform/kit/ai.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/fps_player.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/soldier_template.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_zoom.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace th::testing {
namespace {

std::filesystem::path models_folder() {
    return game_data_dir() / "models";
}

/// Where a vertex lands in the model's space under `joints`.
glm::vec3 skinned(const ModelVertex& v, const std::vector<glm::mat4>& joints) {
    // Blends the joint matrices by the vertex's weights, then moves the vertex once. Weights
    // adding up to 1 leave a vertex in place when its joints are at rest. Slots without weight are
    // skipped, so their joint numbers are not used as an index.
    glm::mat4 m(0.0f);
    for (int k = 0; k < 4; ++k)
        if (v.weights[k] > 0.0f) m += v.weights[k] * joints[static_cast<size_t>(v.joints[k])];
    return glm::vec3(m * glm::vec4(v.position, 1.0f));
}

glm::vec3 node_at(const GltfModel& m, const std::vector<glm::mat4>& nodes, const char* name) {
    // A node's place is the last column of its matrix. A name the model lacks is recorded as a
    // failure and gives the origin, as a negative index would read outside the list.
    const int n = m.node(name);
    EXPECT_GE(n, 0) << name;
    return n < 0 ? glm::vec3(0.0f) : glm::vec3(nodes[static_cast<size_t>(n)][3]);
}

TEST(GltfModel, EveryFigureAndHeldModelReadsWithItsClipsSkinAndPicture) {
    std::string error;
    const auto manifest = ModelManifest::load(model_manifest_file(), error);
    ASSERT_TRUE(manifest) << error;
    // Counts the models really read, as a list with no figures or held weapons would otherwise
    // pass without checking anything.
    int read = 0;
    for (const ModelEntry& entry : manifest->models()) {
        if (entry.kind != ModelEntry::Kind::figure && entry.kind != ModelEntry::Kind::held)
            continue;
        const auto model = GltfModel::load(manifest->path_of(entry), error);
        ASSERT_TRUE(model) << entry.name << ": " << error;
        ++read;
        EXPECT_GT(model->triangles(), 100u) << entry.name;
        EXPECT_LE(model->triangles(), static_cast<size_t>(entry.max_triangles)) << entry.name;
        for (const std::string& clip : entry.animations) {
            // An index below zero means the model has no such clip, so the assertion must stop the
            // test before the index is used to look up the length.
            const int c = model->clip(clip);
            ASSERT_GE(c, 0) << entry.name << " lacks " << clip;
            EXPECT_GT(model->clips[static_cast<size_t>(c)].duration, 0.0f)
                << entry.name << " " << clip;
        }
        EXPECT_FALSE(model->joints.empty()) << entry.name;
        EXPECT_LE(model->joints.size(), 64u) << entry.name << ": more joints than the shaders hold";
        ASSERT_FALSE(model->pictures.empty()) << entry.name;
        const ModelPicture& pic = model->pictures[0];
        // Four bytes for each pixel, red, green, blue and alpha: a picture of 64 by 32 needs 8192.
        EXPECT_EQ(pic.rgba.size(),
                  static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4u);
        // At rest every vertex stays where it was modelled.
        std::vector<glm::mat4> nodes, joints;
        // With no clips to play the result is the rest pose, in which the joint matrices must come
        // out as no movement at all.
        model->pose({}, nodes, joints);
        for (const ModelPrimitive& p : model->primitives) {
            EXPECT_TRUE(p.skinned) << entry.name;
            // Samples one vertex in 37, starting with the first, so a part of 100 vertices is
            // checked at 0, 37 and 74.
            for (size_t i = 0; i < p.vertices.size(); i += 37)
                EXPECT_LT(glm::length(skinned(p.vertices[i], joints) - p.vertices[i].position),
                          1e-3f)
                    << entry.name;
        }
    }
    EXPECT_EQ(read, 9) << "three soldiers and six weapons";
}

TEST(GltfModel, ClipsMoveTheJointsAndBlendBetweenEachOther) {
    std::string error;
    const auto soldier = GltfModel::load(models_folder() / "soldier_yard.glb", error);
    ASSERT_TRUE(soldier) << error;
    const int walk = soldier->clip("walk"), death = soldier->clip("death_back");
    ASSERT_GE(walk, 0);
    ASSERT_GE(death, 0);
    std::vector<glm::mat4> nodes, joints;
    soldier->pose({}, nodes, joints);
    const glm::vec3 head_at_rest = node_at(*soldier, nodes, "head");
    EXPECT_GT(head_at_rest.y, 1.4f) << "standing";

    const float lying_time = soldier->clips[static_cast<size_t>(death)].duration;
    // Each play is a clip, a time in it and a weight; the clip's full length as the time gives its
    // last key, where he has finished falling.
    soldier->pose({{death, lying_time, 1.0f}}, nodes, joints);
    const glm::vec3 head_lying = node_at(*soldier, nodes, "head");
    EXPECT_LT(head_lying.y, 0.6f) << "dead, he lies";

    // Half the death and half the rest pose put his head between the two.
    soldier->pose({{death, lying_time, 0.5f}, {-1, 0.0f, 0.5f}}, nodes, joints);
    // Index -1 names no clip and drops out with its weight, and what is left is scaled up to a
    // whole: 0.5 out of 0.5 is the full death, so the head lies as low as before.
    EXPECT_NEAR(node_at(*soldier, nodes, "head").y, head_lying.y, 1e-3f)
        << "a play of no clip counts for nothing";
    // Weights of 1 and 1 share the pose between them, though they add up to 2. The head is over
    // 1.4 standing and under 0.6 lying, so there is room between the two bounds below.
    soldier->pose({{death, lying_time, 1.0f}, {walk, 0.0f, 1.0f}}, nodes, joints);
    const float between = node_at(*soldier, nodes, "head").y;
    EXPECT_GT(between, head_lying.y + 0.2f);
    EXPECT_LT(between, head_at_rest.y - 0.1f);

    // The walk swings the feet apart and back within its cycle.
    float widest = 0.0f;
    const float cycle = soldier->clips[static_cast<size_t>(walk)].duration;
    // Steps through the walk in tenths of its length, as the feet pass each other within a cycle
    // and a single moment might catch them together.
    for (float t = 0.0f; t < cycle; t += cycle / 10.0f) {
        soldier->pose({{walk, t, 1.0f}}, nodes, joints);
        widest = std::max(widest, std::abs(node_at(*soldier, nodes, "foot.L").z -
                                           node_at(*soldier, nodes, "foot.R").z));
    }
    EXPECT_GT(widest, 0.3f);
}

TEST(GltfModel, ModelsAreMirroredIntoTheGamesLeftHandedWorld) {
    std::string error;
    const auto soldier = GltfModel::load(models_folder() / "soldier_yard.glb", error);
    ASSERT_TRUE(soldier) << error;
    std::vector<glm::mat4> nodes, joints;
    soldier->pose({}, nodes, joints);
    // The identity stands for a soldier at the world's origin, so this matrix holds the change of
    // handedness alone. No turn could satisfy both checks below: facing +z in a right-handed space
    // with y up, his right hand is at -x.
    const glm::mat4 world = GltfModel::to_world(glm::mat4(1.0f));
    const glm::vec3 right = glm::vec3(world * glm::vec4(node_at(*soldier, nodes, "hand.R"), 1.0f));
    const glm::vec3 left = glm::vec3(world * glm::vec4(node_at(*soldier, nodes, "hand.L"), 1.0f));
    EXPECT_GT(right.x, left.x) << "his right hand on the game's +x";
    EXPECT_GT(glm::vec3(world * glm::vec4(node_at(*soldier, nodes, "muzzle"), 1.0f)).z, 0.3f)
        << "his rifle points ahead, +z";
}

TEST(GltfModel, AFileThatIsNotAModelIsRefusedWithAReason) {
    const auto dir = std::filesystem::temp_directory_path() / "tarnhollow-model-test";
    std::filesystem::create_directories(dir);
    // Starts with the four letters that open a real binary glTF file, so the reader must not
    // accept it on those alone.
    std::ofstream(dir / "broken.glb") << "glTF but not really";
    std::string error;
    EXPECT_FALSE(GltfModel::load(dir / "broken.glb", error));
    EXPECT_FALSE(error.empty());
    // Emptied so that the second check cannot pass on the message left by the first.
    error.clear();
    EXPECT_FALSE(GltfModel::load(dir / "missing.glb", error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}

TEST(ModelLibrary, AModelIsReadInTheBackgroundAndAMissingOneStaysMissing) {
    ModelLibrary library(models_folder());
    // The first request just starts the reading, so null can mean not ready as well as not there;
    // once wait returns, null means the model could not be had.
    EXPECT_EQ(library.get("soldier_depot"), nullptr) << "not read on the caller's thread";
    EXPECT_EQ(library.get("no_such_model"), nullptr);
    library.wait();
    const GltfModel* m = library.get("soldier_depot");
    ASSERT_NE(m, nullptr);
    EXPECT_GE(m->clip("run"), 0);
    EXPECT_EQ(library.get("soldier_depot"), m) << "read once";
    EXPECT_EQ(library.get("no_such_model"), nullptr);
}

// Tests here look at the lists the scene gathers, its models, shapes and playing clips, and not at
// pixels. A step of the engine shows in the scene after the next collect, which run does after
// each frame and main_clip does before it looks; plays reads the last gathering as it is.
class SoldierModelTest : public DesktopTest {
  protected:
    // Models are asked for and waited for before the first frame, as a request answers null until
    // the file is read; a test that needs more asks for them and waits again.
    SoldierModelTest() : library(models_folder()) {
        scene.library = &library;
        library.get("soldier_yard");
        library.get("weapon_rifle");
        library.get("weapon_pistol");
        library.wait();
    }
    /// Steps `n` frames, gathering the scene after each, as the window does.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            backend.frame();
            scene.collect(engine);
        }
    }
    /// The clip with the most weight soldier `s` plays.
    std::string main_clip(const SceneObject& s) {
        scene.collect(engine);
        const auto playing = scene.soldier_models().playing(s);
        if (playing.empty()) return "";
        return std::max_element(playing.begin(), playing.end(),
                                [](auto& a, auto& b) { return a.weight < b.weight; })
            ->clip;
    }
    bool plays(const SceneObject& s, const std::string& clip) {
        for (const auto& b : scene.soldier_models().playing(s))
            if (b.clip == clip && b.weight > 0.05f) return true;
        return false;
    }
    // Declared before the scene that keeps a pointer to it, so it is destroyed after the scene.
    ModelLibrary library;
    WorldScene scene;
};

TEST_F(SoldierModelTest, ASoldierPlaysTheClipOfWhatHeIsDoing) {
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>();
    cam.transform().set_position({0, 1.5f, 8});
    SceneObject& soldier = build_soldier(engine, SoldierSettings{});
    soldier.get<AI>()->set_enabled(false); // moved by the test
    run(20);
    EXPECT_EQ(main_clip(soldier), "idle");
    ASSERT_EQ(scene.models.size(), 1u) << "drawn with his model";
    EXPECT_TRUE(scene.shapes.empty()) << "and not with boxes";
    EXPECT_EQ(scene.models[0].joints.size(), library.get("soldier_yard")->joints.size());

    RigidBody& body = *soldier.get<RigidBody>();
    // The velocity is written again before each frame so that the physics cannot slow him while
    // the clip blends in; 1.2 counts as a walk and the 5 below as a run.
    for (int f = 0; f < 30; ++f) {
        body.velocity = {0, 0, 1.2f};
        run(1);
    }
    EXPECT_EQ(main_clip(soldier), "walk");
    for (int f = 0; f < 30; ++f) {
        body.velocity = {0, 0, 5.0f};
        run(1);
    }
    EXPECT_EQ(main_clip(soldier), "run");
    body.velocity = {0, 0, 0};

    // Hit from the front (the player stands ahead of him), he flinches back, over his stride.
    soldier.get<CharacterDamage>()->ApplyDamage(5.0f);
    run(1);
    // Asks whether the flinch plays at all, not whether it weighs most, as it lies over the clip
    // of his stride.
    EXPECT_TRUE(plays(soldier, "hit_front"));
    EXPECT_FALSE(plays(soldier, "hit_back"));
    EXPECT_GT(scene.models[0].emissive, 0.0f) << "flashing red";

    // The muzzle's flash while he attacks is his shot.
    SceneObject* flash = soldier.find_path("Gun/MuzzleFlash");
    ASSERT_TRUE(flash);
    flash->set_active(true);
    run(30);
    scene.collect(engine);
    EXPECT_FALSE(scene.flashes.empty()) << "the flash glows at the kit's muzzle";
    flash->set_active(false);

    soldier.get<CharacterDamage>()->ApplyDamage(1000.0f);
    run(60);
    const std::string death = main_clip(soldier);
    // Looks for the prefix at position 0, so a death falling any way will do.
    EXPECT_EQ(death.rfind("death_", 0), 0u) << death;
    EXPECT_LT(scene.models[0].tint.r, 1.0f) << "greyed";
    // The kit tips the body over; the model stands on his feet's place and falls by its clip.
    const glm::vec3 head = glm::vec3(
        scene.models[0].world *
        scene.models[0].nodes[static_cast<size_t>(library.get("soldier_yard")->node("head"))][3]);
    // The node's place is in the model's own space; the world matrix brings it into the yard, so
    // this is a height in the world.
    EXPECT_LT(head.y, 0.7f) << "lying";
    backend.frames(60 * 5);
    scene.collect(engine);
    EXPECT_TRUE(scene.models.empty()) << "then removed";
}

TEST_F(SoldierModelTest, ASoldierAttackingThePlayerAimsAndShoots) {
    build_hud();
    rig.root->transform().set_position({0, 0, -6});
    SceneObject& soldier = build_soldier(engine, SoldierSettings{});
    AI& ai = *soldier.get<AI>();
    ai.huntPlayer = true;
    ai.coverRadius = 0.0f;
    run(30);
    ASSERT_TRUE(ai.attacking());
    EXPECT_EQ(main_clip(soldier), "aim");
    SceneObject* flash = soldier.find_path("Gun/MuzzleFlash");
    ASSERT_TRUE(flash);
    // Switched on by hand instead of waiting for him to fire; while he attacks, that is enough for
    // the shoot clip, which has 12 frames to outweigh the aim.
    flash->set_active(true);
    run(12);
    EXPECT_EQ(main_clip(soldier), "shoot");
}

TEST_F(SoldierModelTest, TheWeaponInHandPlaysItsOwnClips) {
    build_hud();
    backend.frame();
    scene.collect(engine);
    ASSERT_EQ(scene.held_models.size(), 1u) << "the weapon in hand is drawn with its model";
    EXPECT_TRUE(scene.held_shapes.empty()) << "and not with boxes";
    // Picks out the weapon in use by its being active and enabled; were several so, the last would
    // be taken.
    WeaponBehavior* w = nullptr;
    for (WeaponBehavior* b : rig.weapon_behaviours)
        if (b->active_and_enabled()) w = b;
    ASSERT_TRUE(w);
    const HeldWeaponModel& held = scene.held_weapon_models();
    EXPECT_EQ(held.clip(*w), "switch") << "drawn up from below";
    backend.frames(60);
    scene.collect(engine);
    EXPECT_EQ(held.clip(*w), "idle");
    ASSERT_TRUE(w->Fire());
    backend.frame();
    scene.collect(engine);
    EXPECT_EQ(held.clip(*w), "fire");
    backend.frames(60);
    w->Reload();
    backend.frame();
    scene.collect(engine);
    EXPECT_EQ(held.clip(*w), "reload");
    // The reload is waited out in frames at 60 a second with 10 to spare: a reload of 2 seconds
    // takes 130. Asking for the empty clip sooner could still find the reload.
    backend.frames(static_cast<int64_t>(w->reloadTime * 60.0f) + 10);
    w->bulletsLeft = 0;
    scene.collect(engine);
    EXPECT_EQ(held.clip(*w), "empty") << "the slide held back";
    w->bulletsLeft = w->bulletsPerClip;
    rig.zoom->fov_radial_slider_value(30.0f);
    backend.frames(30);
    scene.collect(engine);
    EXPECT_EQ(held.clip(*w), "scope_in") << "brought to the eye";
}

TEST_F(SoldierModelTest, AUsedMedicKitIsHeldUpInTheViewWhileTheWeaponIsPutAway) {
    library.get("hands_medic");
    library.get("medic_kit");
    library.wait();
    // The library gives the same pointer for each request, so it serves to tell the kit from the
    // weapon and hands among the held models.
    const GltfModel* kit = library.get("medic_kit");
    ASSERT_TRUE(kit);
    build_hud();
    const auto kits = [&] {
        int n = 0;
        for (const WorldModel& m : scene.held_models)
            n += m.model == kit;
        return n;
    };
    run(60);
    WeaponBehavior* w = nullptr;
    for (WeaponBehavior* b : rig.weapon_behaviours)
        if (b->active_and_enabled()) w = b;
    ASSERT_TRUE(w);
    EXPECT_EQ(kits(), 0) << "nothing but the weapon before";
    EXPECT_EQ(scene.held_weapon_models().clip(*w), "idle");

    rig.player->hitPoints = 40.0f;
    engine.send_message(*rig.root, "use_medic_kit");
    run(1);
    // A value below zero means no kit is held up. One frame after its use it has to have started,
    // yet still be near zero, so the showing begins at its first moment.
    EXPECT_GE(scene.held_medic_kit().shown(), 0.0f) << "from the moment it is used";
    EXPECT_LT(scene.held_medic_kit().shown(), 0.05f);
    run(20);
    ASSERT_EQ(kits(), 1) << "the kit in his hands";
    EXPECT_EQ(scene.held_weapon_models().clip(*w), "switch") << "the weapon put away";
    // The kit is before the eye, in the view.
    for (const WorldModel& m : scene.held_models)
        if (m.model == kit) {
            // Held models are placed in the world, so the eye is taken off first; the part along
            // forward must be ahead of it and the part along right close to the middle, whichever
            // way the player looks.
            const glm::vec3 at = glm::vec3(m.world[3]) - scene.camera.eye;
            EXPECT_GT(glm::dot(at, scene.camera.forward), 0.3f);
            EXPECT_LT(std::abs(glm::dot(at, scene.camera.right)), 0.25f);
        }
    run(90);
    EXPECT_EQ(kits(), 0) << "put away again";
    EXPECT_LT(scene.held_medic_kit().shown(), 0.0f);
    EXPECT_EQ(scene.held_weapon_models().clip(*w), "idle") << "the weapon back in hand";

    // A dead player uses none.
    rig.player->ApplyDamage(1000.0f);
    engine.send_message(*rig.root, "use_medic_kit");
    run(10);
    EXPECT_EQ(kits(), 0);
}

TEST_F(SoldierModelTest, TheArenaIsDressedWithItsFloorWallsPropsSkyAndSign) {
    for (const char* m : {"floor_depot", "wall_depot", "container", "crate", "shed", "barrier",
                          "barrel", "sky_depot", "yard_sign"})
        library.get(m);
    library.wait();
    SceneObject& lighting = engine.create_object("Lighting");
    lighting.add<SceneLighting>().light.look = "depot";
    SceneObject& world = engine.create_object("World");
    const auto block = [&](const char* name, glm::vec3 at, glm::vec3 size) -> SceneObject& {
        SceneObject& o = engine.create_object(name, &world);
        o.transform().set_local_position(at);
        o.add<BoxCollider>().size = size;
        return o;
    };
    block("Ground", {0, -0.5f, 0}, {40, 1, 20});
    block("WallNorth", {0, 2, 10.5f}, {40, 4, 1});
    // This block alone is given a colour, which the check further down expects to find as the
    // container's tint.
    block("Cover1", {5, 1.3f, 0}, {6, 2.6f, 2.4f})
        .add<Renderer>()
        .material()
        .set_color("_Color", {0.7f, 0.2f, 0.1f, 1});
    block("Cover2", {-5, 0.6f, 0}, {1.2f, 1.2f, 1.2f});
    SceneObject& sign = engine.create_object("YardSign", &world);
    sign.transform().set_local_position({0, 1, 9.9f});
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>();
    cam.transform().set_position({0, 1.5f, -8});
    backend.frame();
    scene.collect(engine);
    EXPECT_TRUE(scene.shapes.empty()) << "every block dressed, none left a box";
    std::map<const GltfModel*, int> placed;
    for (const WorldModel& m : scene.models)
        ++placed[m.model];
    ASSERT_EQ(placed[library.get("floor_depot")], 1) << "one tile stretched over the ground";
    for (const WorldModel& m : scene.models)
        if (m.model == library.get("floor_depot")) {
            // The ground is 40 by 20 and a tile covers 10 by 10, so the pictures repeat 4 times
            // along and 2 across.
            EXPECT_EQ(m.uv_scale, glm::vec2(4, 2)) << "its pictures as four by two tiles";
        }
    EXPECT_EQ(placed[library.get("wall_depot")], 10) << "segments of four metres";
    EXPECT_EQ(placed[library.get("container")], 1);
    EXPECT_EQ(placed[library.get("yard_sign")], 1);
    // Any one of the three will do for a cube of 1.2, but the sum must be 1, so that two pieces
    // are not put in one place.
    EXPECT_EQ(placed[library.get("crate")] + placed[library.get("barrel")] +
                  placed[library.get("barrier")],
              1)
        << "the low block a low piece of the depot's cover";
    for (const WorldModel& m : scene.models)
        if (m.model == library.get("container")) {
            EXPECT_NEAR(m.tint.r, 0.7f, 1e-5f) << "in its block's colour";
        }
    ASSERT_EQ(scene.sky.size(), 1u);
    EXPECT_TRUE(scene.sky[0].unlit);
    EXPECT_EQ(scene.sky[0].model, library.get("sky_depot"));
}

TEST_F(SoldierModelTest, AnArenasCoverBlockTakesThePropOfItsListThatFitsIt) {
    std::string error;
    const auto list = ModelManifest::load(model_manifest_file(), error);
    ASSERT_TRUE(list) << error;
    // The last row repeats the first one's measures and colour in another arena: 6 by 2.6 by 2.4
    // is a container in the depot and a block wall in the yard, as each arena chooses from its own
    // list.
    const struct {
        const char* arena;
        glm::vec3 size;
        bool coloured;
        const char* prop;
    } cases[] = {
        {"depot", {6, 2.6f, 2.4f}, true, "container"}, {"depot", {22, 8, 10}, false, "shed"},
        {"yard", {1.2f, 1.2f, 1.2f}, false, "crate"},  {"yard", {3, 1.2f, 1}, false, "sandbags"},
        {"yard", {6, 2.5f, 1}, false, "block_wall"},   {"street", {16, 6.4f, 7}, false, "house"},
        {"yard", {6, 2.6f, 2.4f}, true, "block_wall"}};
    for (const auto& c : cases) {
        const ArenaDressing* d = list->dressing(c.arena);
        ASSERT_TRUE(d) << c.arena;
        EXPECT_EQ(ArenaDresser::prop_for(*list, *d, "Cover1", c.size, c.coloured), c.prop)
            << c.arena << " " << c.size.y;
    }
}

TEST_F(SoldierModelTest, TheTutorialsSupplyCrateOpensItsLidAsPlayBegins) {
    library.get("supply_crate");
    library.get("ammo_box");
    library.wait();
    const GltfModel* model = library.get("supply_crate");
    ASSERT_TRUE(model);
    const int lid = model->node("lid"), open = model->clip("open");
    ASSERT_GE(lid, 0);
    ASSERT_GE(open, 0);
    const float opening = model->clips[static_cast<size_t>(open)].duration;
    // The level's start panel and the tutorial's first place, where the crate stands.
    SceneObject& hud = engine.create_object("HudCanvas");
    SceneObject& panel = engine.create_object("start_panel", &hud);
    Button& start = engine.create_object("StartButton", &panel).add<Button>();
    engine.create_object("TutorialPlayerPos").transform().set_position({0, 0, 4});
    SceneObject& ground = engine.create_object("Ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add<BoxCollider>().size = {20, 1, 20};
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>();
    cam.transform().set_position({0, 1.5f, -2});
    // Called after the tutorial's place exists, since the crate is put under it.
    add_level_props(engine);
    SceneObject* crate = engine.find_path("TutorialPlayerPos/SupplyCrate");
    ASSERT_TRUE(crate);
    // How far the lid's own up has turned from the world's (1 shut, below 0 swung back over).
    const auto lid_up = [&]() -> float {
        // The second column of the lid's matrix is its up axis; normalised, its y is the cosine of
        // the angle it has opened: 1 shut, 0 at a right angle.
        for (const WorldModel& m : scene.models)
            if (m.model == model) return glm::normalize(glm::vec3(m.nodes[size_t(lid)][1])).y;
        ADD_FAILURE() << "the crate is not drawn with its model";
        return 0.0f;
    };
    run(30);
    EXPECT_LT(scene.dressing().crate_opening(*crate), 0.0f) << "shut before play begins";
    EXPECT_NEAR(lid_up(), 1.0f, 1e-3f);

    start.on_click.invoke(start.object(), "press");
    run(1);
    const float first = scene.dressing().crate_opening(*crate);
    EXPECT_GE(first, 0.0f) << "the clip plays as the start is pressed";
    EXPECT_LT(first, 0.05f) << "from its start";
    run(15);
    const float part = lid_up();
    EXPECT_LT(part, 0.999f) << "lifting";
    EXPECT_GT(part, 0.0f) << "not yet thrown back";
    run(60);
    // The time is held at the clip's length once it is reached, so the lid stays open and does not
    // start over.
    EXPECT_FLOAT_EQ(scene.dressing().crate_opening(*crate), opening) << "held at its last key";
    EXPECT_LT(lid_up(), 0.0f) << "thrown back past upright";
}

TEST_F(SoldierModelTest, TheJetAndItsBombsAreDrawnWithTheirModels) {
    library.get("jet");
    library.get("bomb");
    library.wait();
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>();
    SceneObject* jet = engine.instantiate(air_strike_jet::make_template(AirStrikeSettings{}),
                                          {0, 0, -30}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(jet);
    // The shape figures are offered too, so an empty list of shapes shows that the loaded models
    // take their place; with no model library set, the same jet is drawn from shapes.
    scene.figures = game_figures();
    backend.frame();
    scene.collect(engine);
    EXPECT_TRUE(scene.shapes.empty()) << "no fighter of shapes";
    int jets = 0;
    for (const WorldModel& m : scene.models)
        jets += m.model == library.get("jet");
    EXPECT_EQ(jets, 1);
    backend.frames(30);
    scene.collect(engine);
    int bombs = 0;
    for (const WorldModel& m : scene.models)
        bombs += m.model == library.get("bomb");
    EXPECT_GE(bombs, 1) << "a bomb on its way down";
}

} // namespace
} // namespace th::testing
