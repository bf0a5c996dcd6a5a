// What the window draws of the 3-D world, gathered from the scene: shapes from colliders, kinds
// of box, colours from renderers, the soldier's figure with his hit flash, muzzle flashes, and the
// player's weapon in place of his own body.
#include "desktop_fixture.h"

#include "platform/animation/renderer.h"
#include "platform/app/camera.h"
#include "platform/backends/desktop/held_weapon_figure.h"
#include "platform/backends/desktop/world_scene.h"
#include "platform/kit/ai.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/player_rig.h"
#include "platform/kit/player_weapons.h"
#include "platform/kit/soldier_template.h"
#include "platform/kit/weapon_behavior.h"
#include "platform/kit/weapon_zoom.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/text_mesh.h"

namespace th::testing {
namespace {

// Builds small scenes and checks what WorldScene::collect gathers from them for drawing. A test
// changes objects, runs frames where physics, weapons or damage need time, calls collect, and then
// reads the lists in the fixture's scene. Shapes carry no link back to their object here, so they
// are found by the centre their model gives them, and objects looked up this way must stand apart.
// The later CombatEffectsTest builds on this fixture for marks and particles, while the
// HeldWeaponFigure tests need only a weapon's figures.
class WorldSceneTest : public DesktopTest {
  protected:
    // The object has a collider and no renderer, so its shape comes from the collider alone. `at`
    // is the middle of the box, not its foot: a ground 1 thick at y = -0.5 has its top at 0.
    SceneObject& box(const char* name, glm::vec3 at, glm::vec3 size) {
        SceneObject& o = engine.create_object(name);
        o.transform().set_position(at);
        o.add<BoxCollider>().size = size;
        return o;
    }
    /// The shapes whose model puts their centre at `at`.
    int shapes_at(const WorldScene& s, glm::vec3 at) const {
        // Column 3 of a model matrix is its translation, and each match within a millimetre adds
        // 1.
        int n = 0;
        for (const WorldShape& w : s.shapes)
            n += glm::length(glm::vec3(w.model[3]) - at) < 1e-3f;
        return n;
    }
    // Gives the first match, or null when there is none. The pointer leads into the scene's own
    // list, so it must not be used after the next collect.
    const WorldShape* shape_at(const WorldScene& s, glm::vec3 at) const {
        for (const WorldShape& w : s.shapes)
            if (glm::length(glm::vec3(w.model[3]) - at) < 1e-3f) return &w;
        return nullptr;
    }
    WorldScene scene;
};

// The box is there to be drawn, so an empty list can only come from the missing camera.
TEST_F(WorldSceneTest, NothingIsGatheredWithoutACamera) {
    box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    backend.frame();
    scene.collect(engine);
    EXPECT_FALSE(scene.has_camera);
    EXPECT_TRUE(scene.shapes.empty());
}

TEST_F(WorldSceneTest, SignsAreSeenFromTheFrontInPlaceAndSizeUnlessSomethingStandsBefore) {
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>().field_of_view = 60.0f;
    SceneObject& sign = engine.create_object("Sign");
    sign.transform().set_position({0, 0, 10});
    // The camera stands at the origin and looks along +z, so a sign whose forward is -z faces it.
    // Turned to +z further down, it shows its back.
    sign.transform().set_rotation(Transform::look_rotation({0, 0, -1}));
    auto& mesh = sign.add<TextMesh>();
    mesh.text = "ZONE 7";
    mesh.character_size = 2.0f;
    backend.frame();
    // Set before collect, because the text's centre and height come out in these pixels: straight
    // ahead is (640, 360).
    scene.screen = {1280, 720};
    scene.collect(engine);
    ASSERT_EQ(scene.texts.size(), 1u);
    EXPECT_NEAR(scene.texts[0].centre.x, 640.0f, 0.5f);
    EXPECT_NEAR(scene.texts[0].centre.y, 360.0f, 0.5f);
    // Two metres at ten metres with a 60 degree view fill 2 / (2 * 10 * tan 30) of the height.
    EXPECT_NEAR(scene.texts[0].pixels, 720.0f * 2.0f / (20.0f * std::tan(glm::radians(30.0f))),
                0.5f);
    EXPECT_EQ(scene.texts[0].text, "ZONE 7");

    // At z = 5 the crate stands on the straight line from the camera at the origin to the sign at
    // z = 10.
    SceneObject& crate = box("Crate", {0, 0, 5}, {1, 1, 1});
    backend.frame();
    scene.collect(engine);
    EXPECT_TRUE(scene.texts.empty()) << "hidden behind the crate";
    // The crate goes first, so that only the turned sign can explain the empty list below.
    engine.destroy(crate);
    sign.transform().set_rotation(Transform::look_rotation({0, 0, 1}));
    backend.frame();
    scene.collect(engine);
    EXPECT_TRUE(scene.texts.empty()) << "seen from behind";
}

TEST_F(WorldSceneTest, BoxesAreToldApartBySizeAndRenderersColourOrHideThem) {
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>().field_of_view = 50.0f;
    cam.transform().set_position({0, 2, -10});
    const struct {
        const char* name;
        glm::vec3 at, size;
        Surface surface;
    } boxes[] = {
        {"Ground", {0, -0.5f, 0}, {100, 1, 100}, Surface::ground},
        {"Wall", {0, 2, 46}, {94, 4, 1}, Surface::wall},
        {"Crate", {8, 0.6f, 20}, {3, 1.2f, 1}, Surface::crate},
        {"Barrier", {-12, 1.2f, 18}, {1, 2.4f, 5}, Surface::barrier},
    };
    for (const auto& b : boxes)
        box(b.name, b.at, b.size);
    // The next three boxes each have one thing changed: the renderer's colour, the renderer turned
    // off, the collider turned off. Each has its own centre, so they can be looked up separately.
    SceneObject& painted = box("Painted", {3, 3, 3}, {1, 1, 1});
    painted.add<Renderer>().material().set_color("_Color", {0.1f, 0.9f, 0.2f, 1});
    SceneObject& unseen = box("Unseen", {-3, 3, 3}, {1, 1, 1});
    unseen.add<Renderer>().set_enabled(false);
    SceneObject& off = box("Off", {-6, 3, 3}, {1, 1, 1});
    off.get<BoxCollider>()->set_enabled(false);
    SceneObject& ball = engine.create_object("Ball");
    ball.transform().set_position({0, 5, 0});
    ball.add<SphereCollider>().radius = 2.0f;
    backend.frame();

    scene.collect(engine);
    ASSERT_TRUE(scene.has_camera);
    EXPECT_FLOAT_EQ(scene.camera.field_of_view, 50.0f);
    EXPECT_EQ(scene.camera.eye, glm::vec3(0, 2, -10));
    for (const auto& b : boxes) {
        const WorldShape* s = shape_at(scene, b.at);
        // shape_at gives null for a box that was not gathered, and the lines below read through
        // the pointer.
        ASSERT_TRUE(s) << b.name;
        EXPECT_EQ(s->surface, b.surface) << b.name;
        EXPECT_EQ(s->size, b.size) << b.name;
        // The unit cube's corner lands on the box's corner.
        EXPECT_NEAR(glm::length(glm::vec3(s->model * glm::vec4(0.5f, 0.5f, 0.5f, 1)) -
                                (b.at + b.size * 0.5f)),
                    0.0f, 1e-4f)
            << b.name;
    }
    const WorldShape* p = shape_at(scene, {3, 3, 3});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->colour, glm::vec4(0.1f, 0.9f, 0.2f, 1));
    EXPECT_EQ(p->surface, Surface::plain);
    EXPECT_EQ(shapes_at(scene, {-3, 3, 3}), 0) << "a renderer turned off hides its object";
    EXPECT_EQ(shapes_at(scene, {-6, 3, 3}), 0) << "a collider turned off is not drawn";
    const WorldShape* b = shape_at(scene, {0, 5, 0});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->mesh, WorldShape::Mesh::sphere);
    // The length of the first column is the scale along x. It equals the radius, so the sphere's
    // mesh has radius 1, unlike the cube's, which reaches from -0.5 to 0.5.
    EXPECT_NEAR(glm::length(glm::vec3(b->model[0])), 2.0f, 1e-5f);

    // No frame is run after this: collect itself looks at whether an object is active.
    painted.set_active(false);
    scene.collect(engine);
    EXPECT_EQ(shapes_at(scene, {3, 3, 3}), 0) << "hidden objects are not drawn";
}

TEST_F(WorldSceneTest, ThePlayerSeesHisWeaponNotHisBody) {
    build_hud();
    rig.root->transform().set_position({0, 0, -5});
    SceneObject& other = engine.create_object("Post");
    other.transform().set_position({4, 0, 0});
    auto& capsule = other.add<CapsuleCollider>();
    // The collider's centre is relative to its object, so the shape is looked for at (4, 0, 0) +
    // (0, 1, 0) = (4, 1, 0).
    capsule.center = {0, 1, 0};
    backend.frame();

    scene.collect(engine);
    ASSERT_TRUE(scene.has_camera);
    // A point 0.9 above the rig's root stands for the middle of the player's body; no shape may be
    // centred within half a metre of it.
    const glm::vec3 body = rig.root->transform().position() + glm::vec3(0, 0.9f, 0);
    for (const WorldShape& s : scene.shapes)
        EXPECT_GT(glm::length(glm::vec3(s.model[3]) - body), 0.5f)
            << "the player's own capsule is not drawn";
    EXPECT_EQ(shapes_at(scene, {4, 1, 0}), 1) << "another capsule is: its cylinder";
    // The weapon has a list of its own, apart from the shapes of the world, though its parts are
    // in world space too.
    EXPECT_FALSE(scene.held_shapes.empty()) << "the weapon in hand";
    for (const WorldShape& s : scene.held_shapes)
        EXPECT_LT(glm::length(glm::vec3(s.model[3]) - scene.camera.eye), 1.2f)
            << "held close to the eyes";

    rig.fps->set_active(false);
    scene.collect(engine);
    EXPECT_TRUE(scene.held_shapes.empty()) << "the level hides the weapons before play starts";
    // Turned on again first, so that only the zoom can empty the list next.
    rig.fps->set_active(true);
    rig.zoom->fov_radial_slider_value(80.0f);
    scene.collect(engine);
    EXPECT_TRUE(scene.held_shapes.empty()) << "zoomed in, the weapon is out of the view";
}

TEST_F(WorldSceneTest, ASoldierFlashesRedWhenHitAndGreysWhenDead) {
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>();
    cam.transform().set_position({0, 1.5f, -6});
    SceneObject& soldier = build_soldier(engine, SoldierSettings{});
    soldier.transform().set_position({0, 0, 0});
    CharacterDamage& damage = *soldier.get<CharacterDamage>();
    backend.frame();

    scene.collect(engine);
    // The count is kept because the parts are compared by index with their calm colours. That
    // relies on collect giving a soldier's parts in the same order each time.
    const size_t figure = scene.shapes.size();
    EXPECT_GE(figure, 10u) << "a body, boots, belt, vest, arms, gun, head, helmet and goggles";
    ASSERT_EQ(scene.shadows.size(), 1u);
    // The shadow is blended and not added like a flash, and it lies 3 cm above the soldier's feet
    // at y = 0.
    EXPECT_FALSE(scene.shadows[0].additive);
    EXPECT_NEAR(scene.shadows[0].centre.y, 0.03f, 1e-4f);
    EXPECT_TRUE(scene.flashes.empty());
    std::vector<glm::vec4> calm;
    for (const WorldShape& s : scene.shapes)
        calm.push_back(s.colour);

    // Collected again without a frame in between, so the flash must show as soon as the damage is
    // done.
    damage.ApplyDamage(10.0f);
    scene.collect(engine);
    ASSERT_EQ(scene.shapes.size(), figure);
    for (size_t i = 0; i < figure; ++i) {
        // The gap between red and green has to grow for each part. This works whatever the part's
        // own colour is, where a fixed amount of red would not.
        EXPECT_GT(scene.shapes[i].colour.r - scene.shapes[i].colour.g, calm[i].r - calm[i].g)
            << "part " << i;
        EXPECT_GT(scene.shapes[i].emissive, 0.0f);
    }
    // Runs a tenth of a second past the flash at 60 frames a second: a flash time of 0.4 s would
    // give (0.4 + 0.1) * 60 = 30 frames.
    backend.frames(static_cast<int64_t>((damage.hitFlashTime + 0.1f) * 60.0f));
    scene.collect(engine);
    for (size_t i = 0; i < figure; ++i)
        EXPECT_EQ(scene.shapes[i].colour, calm[i]) << "the flash is over";

    SceneObject* flash = soldier.find_path("Gun/MuzzleFlash");
    ASSERT_TRUE(flash);
    // The flash is drawn while this object is active, so the test switches it by hand and needs no
    // shot from the soldier.
    flash->set_active(true);
    scene.collect(engine);
    ASSERT_EQ(scene.flashes.size(), 1u);
    EXPECT_TRUE(scene.flashes[0].additive);
    EXPECT_EQ(scene.flashes[0].centre, flash->transform().position());
    flash->set_active(false);

    damage.ApplyDamage(1000.0f);
    scene.collect(engine);
    EXPECT_TRUE(scene.shadows.empty()) << "a dead soldier lies on the ground";
    for (size_t i = 0; i < figure; ++i) {
        const glm::vec4 c = scene.shapes[i].colour;
        const glm::vec4 k = calm[i];
        // The spread is the gap between the strongest and the weakest channel: 0 for a pure grey,
        // 0.3 for (0.5, 0.3, 0.2). Comparing it with the calm spread lets parts that were grey
        // already stay as they are; 1e-5 allows for rounding.
        const float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        const float calm_spread = std::max({k.r, k.g, k.b}) - std::min({k.r, k.g, k.b});
        EXPECT_LE(spread, calm_spread + 1e-5f) << "part " << i << " is no more colourful dead";
    }
}

TEST_F(WorldSceneTest, ASoldiersLegsStrideWhileHeMovesAndHisShotsLeaveATracer) {
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>();
    cam.transform().set_position({0, 1.5f, -8});
    SceneObject& soldier = build_soldier(engine, SoldierSettings{});
    RigidBody& body = *soldier.get<RigidBody>();
    soldier.get<AI>()->set_enabled(false); // walked by the test
    backend.frame();
    // The lowest point of each boot, in the soldier's own space.
    const auto feet = [&] {
        // Reads the last collect. Boots are the cubes of exactly this colour centred below 0.3 in
        // world height, so a change to the boots' colour must be made here too. Each centre is
        // turned into the soldier's own space, where z is the way he faces and his walk does not
        // add to it.
        std::vector<glm::vec3> out;
        const glm::mat4 to_local = glm::inverse(soldier.transform().local_to_world());
        for (const WorldShape& w : scene.shapes)
            if (w.colour == glm::vec4(0.17f, 0.12f, 0.08f, 1.0f) &&
                w.mesh == WorldShape::Mesh::cube && glm::vec3(w.model[3]).y < 0.3f)
                out.push_back(glm::vec3(to_local * w.model[3]));
        return out;
    };
    scene.collect(engine);
    std::vector<glm::vec3> standing = feet();
    ASSERT_EQ(standing.size(), 2u) << "two boots";
    EXPECT_NEAR(standing[0].z, standing[1].z, 0.05f) << "standing, side by side";
    float widest = 0.0f;
    for (int f = 0; f < 40; ++f) {
        // Set anew before each frame, so that nothing in the physics step can slow the walk.
        body.velocity = {0, 0, 2.5f};
        backend.frame();
        scene.collect(engine);
        const std::vector<glm::vec3> now = feet();
        ASSERT_EQ(now.size(), 2u);
        // The feet pass each other in each stride, so a single frame may find them side by side.
        // The widest gap of all 40 frames is what tells a stride.
        widest = std::max(widest, std::abs(now[0].z - now[1].z));
    }
    EXPECT_GT(widest, 0.35f) << "walking, one foot goes ahead of the other";

    // A tracer is told by its glow of 1 or more. The count of 0 before the shot shows that no part
    // of the soldier himself reaches that.
    const auto tracers = [&] {
        int n = 0;
        for (const WorldShape& w : scene.shapes)
            n += w.emissive >= 1.0f;
        return n;
    };
    EXPECT_EQ(tracers(), 0);
    SceneObject* flash = soldier.find_path("Gun/MuzzleFlash");
    flash->set_active(true);
    backend.frame();
    scene.collect(engine);
    EXPECT_EQ(tracers(), 1) << "a shot streaks toward the player";
    ASSERT_FALSE(scene.flashes.empty());
    EXPECT_EQ(scene.flashes[0].centre, flash->transform().position());
    // The tracer goes with the flash at the next collect, without a frame between.
    flash->set_active(false);
    scene.collect(engine);
    EXPECT_EQ(tracers(), 0);

    // Dead, he falls with his body and lies: his head ends near the ground.
    soldier.get<CharacterDamage>()->ApplyDamage(1000.0f);
    // One second for the fall, before the heights are taken.
    backend.frames(60);
    scene.collect(engine);
    float highest = 0.0f;
    for (const WorldShape& w : scene.shapes)
        highest = std::max(highest, glm::vec3(w.model[3]).y);
    EXPECT_LT(highest, 0.6f) << "lying on the ground";
    // Five more seconds outlast the time the body is left lying.
    backend.frames(60 * 5);
    scene.collect(engine);
    EXPECT_TRUE(scene.shapes.empty()) << "then removed";
}

TEST(HeldWeaponFigure, EachKindOfWeaponIsToldByItsFigures) {
    Engine engine;
    SceneObject& o = engine.create_object("w");
    WeaponBehavior& w = o.add<WeaponBehavior>();
    using K = HeldWeaponFigure::Kind;
    // The fourth and fifth rows differ in range alone: with the same 6 degree spread, 60 m is
    // still a pistol and 160 m a shotgun. A wide spread is therefore not enough by itself.
    const struct {
        float range, spread, zoom, rate;
        int magazine;
        K kind;
    } rows[] = {{120, 0.4f, 40, 0.35f, 12, K::pistol},       {200, 0.8f, 30, 0.12f, 30, K::rifle},
                {400, 0.1f, 15, 1.0f, 5, K::sniper},         {60, 6.0f, 40, 0.9f, 8, K::pistol},
                {160, 6.0f, 40, 0.9f, 8, K::shotgun},        {250, 1.0f, 18, 0.5f, 10, K::sniper},
                {220, 1.5f, 35, 0.08f, 100, K::machine_gun}, {180, 1.0f, 35, 0.07f, 32, K::smg}};
    // One weapon takes the figures of each row in turn, so all five have to be set on each pass or
    // a value from the row before would remain.
    for (const auto& r : rows) {
        w.range = r.range;
        w.spreadDegrees = r.spread;
        w.zoomFieldOfView = r.zoom;
        w.fireRate = r.rate;
        w.bulletsPerClip = r.magazine;
        EXPECT_EQ(HeldWeaponFigure::kind_of(w), r.kind)
            << r.range << " m, " << r.spread << " degrees";
    }
}

TEST(HeldWeaponFigure, AWeaponUpgradedInTheShopKeepsTheModelItsCardShows) {
    Engine engine;
    // A fast forty-round gun and a rifle: bought up to the top, the one's magazine passes sixty
    // rounds and the other's zoom passes twenty degrees.
    const struct {
        WeaponSettings s;
        WeaponFamily family;
    } rows[] = {
        {{.fireRate = 0.1f,
          .magazine = 40,
          .range = 220,
          .spreadDegrees = 0.7f,
          .zoomFieldOfView = 28},
         WeaponFamily::smg},
        {{.fireRate = 0.12f,
          .magazine = 30,
          .range = 200,
          .spreadDegrees = 0.8f,
          .zoomFieldOfView = 24},
         WeaponFamily::rifle},
    };
    for (const auto& r : rows) {
        // A new weapon for each row, because apply_upgrades changes the figures of the one it is
        // called on.
        WeaponBehavior& w = engine.create_object("w").add<WeaponBehavior>();
        w.range = r.s.range;
        w.spreadDegrees = r.s.spreadDegrees;
        w.zoomFieldOfView = r.s.zoomFieldOfView;
        w.fireRate = r.s.fireRate;
        w.bulletsPerClip = r.s.magazine;
        // weapon_family judges the settings and kind_of the live weapon. They have to agree before
        // the upgrade, or the check after it would say nothing about upgrades.
        ASSERT_EQ(weapon_family(r.s), r.family);
        EXPECT_EQ(HeldWeaponFigure::kind_of(w), r.family);
        w.apply_upgrades(4, 4, 4);
        // Guards the test itself: if upgrades became too weak to pass 60 rounds or 20 degrees, the
        // next check would hold without testing anything.
        EXPECT_TRUE(w.bulletsPerClip >= 60 || w.zoomFieldOfView <= 20.0f) << "the fixture's point";
        EXPECT_EQ(HeldWeaponFigure::kind_of(w), r.family) << r.s.magazine << " rounds";
    }
}

TEST_F(WorldSceneTest, TheWeaponInHandSwapsKicksAtEveryShotAndTipsDownToReload) {
    build_hud();
    backend.frames(30);
    // Collects anew, then averages the centres of the weapon's parts, so a call also renews
    // held_shapes and the camera. With nothing in hand it gives zero and does not divide by 0.
    const auto centre = [&] {
        scene.collect(engine);
        glm::vec3 sum(0.0f);
        for (const WorldShape& s : scene.held_shapes)
            sum += glm::vec3(s.model[3]);
        return scene.held_shapes.empty() ? sum : sum / static_cast<float>(scene.held_shapes.size());
    };
    // Gives a point as distances to the right, up and forward from the eyes, so the camera's own
    // movement does not count as the weapon's. In in_view(centre()) the argument is worked out
    // first, so the camera used is the one just collected.
    const auto in_view = [&](glm::vec3 p) {
        const glm::vec3 d = p - scene.camera.eye;
        return glm::vec3(glm::dot(d, scene.camera.right), glm::dot(d, scene.camera.up),
                         glm::dot(d, scene.camera.forward));
    };
    centre(); // first seen: it comes up from below
    backend.frames(30);
    // The pose all later ones are measured against, taken once the weapon has come up and lies
    // still.
    const glm::vec3 rest = in_view(centre());
    std::vector<glm::vec4> pistol_colours;
    for (const WorldShape& s : scene.held_shapes)
        pistol_colours.push_back(s.colour);
    const size_t pistol_parts = scene.held_shapes.size();

    WeaponBehavior& pistol = *rig.weapon_behaviours[0];
    ASSERT_TRUE(pistol.Fire());
    backend.frame();
    const glm::vec3 kicked = in_view(centre());
    // z is the distance ahead of the eyes, so a smaller one means the weapon came nearer, here by
    // more than a centimetre.
    EXPECT_LT(kicked.z, rest.z - 0.01f) << "kicked back toward the eyes";
    backend.frames(20);
    EXPECT_NEAR(in_view(centre()).z, rest.z, 0.003f) << "and settled again";

    pistol.bulletsLeft = 1;
    ASSERT_TRUE(pistol.Fire()); // the last bullet starts the reload
    ASSERT_TRUE(pistol.reloading());
    float lowest = rest.y;
    // Stops two frames short of the reload's end, so the samples fall within it. The lowest is
    // kept, as the weapon is not equally low all the way through.
    for (int f = 0; f < static_cast<int>(pistol.reloadTime * 60.0f) - 2; ++f) {
        backend.frame();
        lowest = std::min(lowest, in_view(centre()).y);
    }
    EXPECT_LT(lowest, rest.y - 0.04f) << "through the reload it is tipped down";
    // Covers the two frames left out above and gives the weapon a few more to rise again.
    backend.frames(10);
    ASSERT_FALSE(pistol.reloading());
    EXPECT_NEAR(in_view(centre()).y, rest.y, 0.005f) << "and back when the magazine is in";

    // Another weapon: its own model, raised from below as it is drawn.
    for (WeaponBehavior* w : rig.weapon_behaviours)
        w->haveWeapon = true;
    // Each weapon is owned by now, so there is another one to change to.
    rig.player_weapons->SelectNextWeapon();
    backend.frame();
    const glm::vec3 drawing = in_view(centre());
    // The number of parts is compared first. Colours are looked at only when the numbers are
    // equal, which keeps the index inside both lists.
    bool differs = scene.held_shapes.size() != pistol_parts;
    for (size_t i = 0; !differs && i < pistol_parts; ++i)
        differs = scene.held_shapes[i].colour != pistol_colours[i];
    EXPECT_TRUE(differs) << "the swap is seen";
    backend.frames(40);
    EXPECT_GT(in_view(centre()).y, drawing.y + 0.05f) << "it came up from below";
}

} // namespace
} // namespace th::testing

namespace th::testing {
namespace {

// Keeps the gathering in step with the engine for effects that are judged over many frames.
// backend.frames alone would move the game on and leave the scene as the last collect found it.
class CombatEffectsTest : public WorldSceneTest {
  protected:
    /// Steps `n` frames, gathering the scene after each, as the window does.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            backend.frame();
            scene.collect(engine);
        }
    }
};

/// The marks and the particles of `scene` of one shape.
size_t sprites_of(const WorldScene& scene, WorldSprite::Shape shape) {
    size_t n = 0;
    for (const WorldSprite& s : scene.sprites)
        n += s.shape == shape;
    return n;
}

TEST_F(CombatEffectsTest, AShotStrikesByItsSurfaceAndLeavesAHoleThatFades) {
    build_hud();
    rig.root->transform().set_position({0, 0, -5});
    // The wall is 1 thick around z = 5, so the face toward the player, where the shot must land,
    // is at z = 4.5.
    box("Wall", {0, 2, 5}, {30, 4, 1});
    backend.frames(60);
    scene.collect(engine);
    EXPECT_TRUE(scene.marks.empty());
    // Of the weapons on the rig, the one in hand is the one whose behaviour is active and enabled.
    WeaponBehavior* w = nullptr;
    for (WeaponBehavior* b : rig.weapon_behaviours)
        if (b->active_and_enabled()) w = b;
    ASSERT_TRUE(w);
    const size_t before = scene.sprites.size();
    ASSERT_TRUE(w->Fire());
    backend.frame();
    scene.collect(engine);
    ASSERT_TRUE(w->last_shot().hit);
    EXPECT_NEAR(w->last_shot().to.z, 4.5f, 0.05f) << "on the wall's face";
    ASSERT_EQ(scene.marks.size(), 1u) << "a bullet hole";
    // The hole's centre may be 5 to 15 mm from the point struck, but not on it, which keeps the
    // mark out of the wall's own plane.
    EXPECT_NEAR(glm::length(scene.marks[0].centre - w->last_shot().to), 0.01f, 0.005f);
    EXPECT_GT(scene.sprites.size(), before + 8)
        << "flash, smoke, casing, tracer and the wall's dust";
    EXPECT_GT(sprites_of(scene, WorldSprite::Shape::puff), 4u);
    // The hole stays a while, then fades and goes.
    run(60 * 9);
    // After nine seconds the hole is still there but has begun to fade; four seconds later, at
    // about thirteen, it must be gone.
    ASSERT_EQ(scene.marks.size(), 1u);
    EXPECT_LT(scene.marks[0].colour.a, 0.9f);
    run(60 * 4);
    EXPECT_TRUE(scene.marks.empty());
    EXPECT_TRUE(scene.sprites.empty()) << "and the smoke has cleared";
}

TEST_F(CombatEffectsTest, EachSurfaceHasItsOwnImpact) {
    SceneObject& ground = box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    SceneObject& wall = box("Wall", {0, 2, 5}, {30, 4, 1});
    SceneObject& container = box("Container", {8, 1.3f, 0}, {6, 2.6f, 2.4f});
    container.add<Renderer>().material().set_color("_Color", {0.7f, 0.15f, 0.1f, 1});
    SceneObject& soldier = build_soldier(engine, SoldierSettings{});
    using S = CombatEffects::Struck;
    EXPECT_EQ(CombatEffects::struck(ground), S::ground);
    EXPECT_EQ(CombatEffects::struck(crate), S::wood);
    EXPECT_EQ(CombatEffects::struck(wall), S::masonry);
    EXPECT_EQ(CombatEffects::struck(container), S::metal);
    // The soldier's head is asked, not the soldier, so a part of him has to count as flesh too.
    EXPECT_EQ(CombatEffects::struck(*soldier.child("Head")), S::flesh);

    // Sparks glow, dust and blood are puffs; only flesh keeps no hole.
    const struct {
        S kind;
        bool glows;
        bool hole;
    } cases[] = {{S::metal, true, true},
                 {S::ground, false, true},
                 {S::wood, true, true},
                 {S::flesh, false, false}};
    for (const auto& c : cases) {
        // Each kind gets an empty particle system, so the counts below belong to this one impact.
        ParticleSystem fx;
        CombatEffects effects(fx);
        effects.impact(c.kind, {0, 1, 0}, {0, 0, -1});
        bool glow = false;
        for (const Particle& p : fx.particles())
            glow |= p.shape == Emitter::Shape::glow;
        EXPECT_EQ(glow, c.glows) << static_cast<int>(c.kind);
        EXPECT_EQ(fx.marks().size(), c.hole ? 1u : 0u) << static_cast<int>(c.kind);
        const size_t full = fx.particles().size();
        ParticleSystem few;
        CombatEffects low(few);
        // Set before the impact, since the particles are made during that call. `full` comes from
        // the same impact with the share left at its default.
        low.share = 0.3f;
        low.impact(c.kind, {0, 1, 0}, {0, 0, -1});
        EXPECT_LT(few.particles().size(), full) << "fewer on low";
    }
}

TEST_F(CombatEffectsTest, ASoldiersShotSmokesAndAHitOnHimBleeds) {
    SceneObject& cam = engine.create_object("Camera");
    cam.set_tag(Camera::main_tag);
    cam.add<Camera>();
    cam.transform().set_position({0, 1.5f, -8});
    SceneObject& soldier = build_soldier(engine, SoldierSettings{});
    soldier.get<AI>()->set_enabled(false);
    backend.frame();
    scene.collect(engine);
    EXPECT_TRUE(scene.sprites.empty());
    soldier.find_path("Gun/MuzzleFlash")->set_active(true);
    backend.frame();
    scene.collect(engine);
    const size_t smoke = sprites_of(scene, WorldSprite::Shape::puff);
    EXPECT_GT(smoke, 0u) << "smoke at his muzzle";
    // An equal count needs two things: the flash, still on, adds no second smoke, and the first
    // puffs outlive one frame.
    backend.frame();
    scene.collect(engine);
    EXPECT_EQ(sprites_of(scene, WorldSprite::Shape::puff), smoke) << "once a shot, not every frame";
    soldier.find_path("Gun/MuzzleFlash")->set_active(false);
    // A second and a half lets the smoke clear, so that whatever is found after the hit comes from
    // the hit.
    run(90);
    EXPECT_TRUE(scene.sprites.empty());
    soldier.get<CharacterDamage>()->ApplyDamage(5.0f);
    backend.frame();
    scene.collect(engine);
    bool red = false;
    // Grey smoke has about as much green as red and cannot pass this; only a colour with more than
    // twice as much red does.
    for (const WorldSprite& s : scene.sprites)
        red |= s.colour.r > 2.0f * s.colour.g;
    EXPECT_TRUE(red) << "a puff of blood";
}

} // namespace
} // namespace th::testing
