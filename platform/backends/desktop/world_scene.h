#pragma once
// What the 3-D world looks like this frame, gathered from the running scene without any drawing
// API, so it can be checked headless:
// - every enabled box, sphere and capsule collider on an object active in the hierarchy, as a
//   shape of its own size and place (a capsule as a cylinder and two spheres). Plain boxes are
//   told apart by their size: wide flat slabs are ground, long tall ones walls, low ones crates,
//   the rest concrete barriers. A renderer on the object gives the colour ("_Color"), or hides
//   the object while it is disabled;
// - an enemy soldier (an object with `CharacterDamage`) as his articulated figure, posed and
//   animated from the kit's state (`SoldierFigure`);
// - every shown "MuzzleFlash" object as a glow;
// - an object with a component whose class has a figure (`figures`, by class name) as that
//   figure, built by the game with the shape helpers below (the air-strike jet, which has no
//   collider to draw);
// - for the player behind the main camera: not his own body, but the weapon in his hands (the
//   shown `WeaponBehavior` objects below the camera, each with its own model and motion,
//   `HeldWeaponFigure`) with its muzzle flash; nothing while the view is zoomed in more than half
//   way. While he uses a medic kit the weapon goes down and his hands hold the kit up
//   (`HeldMedicKit`);
// - an object with a `PosedModel` as that model playing its clip (its colliders, there to be
//   pointed at, are not drawn).
#include "platform/app/scene_lighting.h"
#include "platform/backends/desktop/arena_dresser.h"
#include "platform/backends/desktop/combat_effects.h"
#include "platform/backends/desktop/gltf_model.h"
#include "platform/backends/desktop/held_medic_kit.h"
#include "platform/backends/desktop/held_weapon_figure.h"
#include "platform/backends/desktop/held_weapon_model.h"
#include "platform/backends/desktop/soldier_figure.h"
#include "platform/backends/desktop/soldier_model.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace th {

class Engine;
class ModelLibrary;
class PosedModel;
class SceneObject;

/// How a shape's surface is shaded.
enum class Surface { plain, ground, wall, crate, barrier, cloth, skin, metal };

struct WorldShape {
    enum class Mesh { cube, sphere, cylinder };
    Mesh mesh = Mesh::cube;
    /// Unit mesh to world.
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};
    /// The box's size in metres (patterns and edges are drawn to scale); unused for other meshes.
    glm::vec3 size{1.0f};
    Surface surface = Surface::plain;
    /// 0 lit by the sun and sky, 1 shining by itself.
    float emissive = 0.0f;
};

/// A soft round spot: a muzzle flash facing the camera, or a shadow lying on the ground.
struct WorldGlow {
    glm::vec3 centre{0.0f};
    /// Half extents of the square the glow is drawn on.
    glm::vec3 axis_u{0.0f};
    glm::vec3 axis_v{0.0f};
    glm::vec4 colour{1.0f};
    /// Added to what lies behind (a flash) rather than blended over it (a shadow).
    bool additive = true;
};

/// A model placed in the world in a pose.
struct WorldModel {
    const GltfModel* model = nullptr;
    /// The model's space to the world (mirrored: see `GltfModel::to_world`).
    glm::mat4 world{1.0f};
    /// Each skin joint's vertex matrix in the model's space (empty for a model without a skin).
    std::vector<glm::mat4> joints;
    /// Every node's matrix in the model's space (for models placed whole, part by part).
    std::vector<glm::mat4> nodes;
    /// Multiplies the model's colours (grey for the dead).
    glm::vec3 tint{1.0f};
    /// How far the model shines in `glow` instead of its light (a hit's red flash).
    float emissive = 0.0f;
    glm::vec3 glow{1.0f, 0.25f, 0.12f};
    /// Casts a shadow from the sun.
    bool shadow = true;
    /// Shows its pictures as they are, without light or haze (the sky).
    bool unlit = false;
    /// Its pictures repeated this many times (a floor tile stretched over the whole ground).
    glm::vec2 uv_scale{1.0f};
    /// A node whose meshes are left out (the hands round a weapon shown on its own), or -1.
    int hidden_node = -1;
};

/// A particle or a mark, as the backend draws it: a square of `half` size about `centre`
/// spanned by `u` and `v` (unit; facing the camera, along a streak, or lying on a surface).
struct WorldSprite {
    enum class Shape { puff = 0, glow = 1, mark = 2 };
    glm::vec3 centre{0.0f};
    glm::vec3 u{1.0f, 0.0f, 0.0f};
    glm::vec3 v{0.0f, 1.0f, 0.0f};
    glm::vec2 half{0.1f};
    glm::vec4 colour{1.0f};
    Shape shape = Shape::puff;
};

struct WorldCamera {
    /// The camera's view and perspective on a screen of `aspect` (width over height); the world
    /// is left-handed, +z forward.
    glm::mat4 view_projection(float aspect) const;
    /// Where the camera stands and looks.
    glm::mat4 view() const;
    /// The field of view in radians, held between 1 and 179 degrees.
    float fov_radians() const;
    /// The perspective on a screen of `aspect` between the clip distances `near` and `far`.
    glm::mat4 projection(float aspect, float near, float far) const;
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    float field_of_view = 60.0f;
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
};

/// A line of text in the world (a `TextMesh`), seen from the camera.
struct WorldText {
    /// Where its middle lies on the screen, in pixels from the bottom-left corner.
    glm::vec2 centre{0.0f};
    /// Its height on the screen in pixels.
    float pixels = 0.0f;
    std::string text;
    glm::vec4 colour{1.0f};
};

class WorldScene {
  public:
    /// Adds the shapes of an object the game draws its own way.
    using Figure = std::function<void(const SceneObject&, WorldScene&)>;
    /// Figures by the class name of a component on the object.
    std::unordered_map<std::string, Figure> figures;

    /// A box of `size` about `centre`, both in the space of `frame` (object to world).
    void add_box(const glm::mat4& frame, glm::vec3 centre, glm::vec3 size, glm::vec4 colour,
                 Surface surface);
    /// A rod of `radius` from `a` to `b` in the space of `frame`.
    void add_rod(const glm::mat4& frame, glm::vec3 a, glm::vec3 b, float radius, glm::vec4 colour,
                 Surface surface);
    /// A ball of `radius` about `centre` in the space of `frame`, scaled by `stretch` along its
    /// axes.
    void add_ball(const glm::mat4& frame, glm::vec3 centre, float radius, glm::vec4 colour,
                  Surface surface, glm::vec3 stretch = glm::vec3(1.0f));
    /// The model called `name` placed by `frame` (object to world) at rest; false while it is not
    /// read yet (or there are no models), when the caller draws its stand-in.
    bool add_model(const std::string& name, const glm::mat4& frame);
    /// A soft shadow of `radius` on the ground below `at` (world), at `darkness` (0 to 1).
    void add_shadow(glm::vec3 at, float radius, float darkness);
    /// A glow of `radius` at `at` (world), facing the camera.
    void add_glow(glm::vec3 at, float radius, glm::vec4 colour);

    /// Gathers the scene of `engine` as seen from its main camera (cleared first). Without a main
    /// camera nothing is gathered and `has_camera` is false.
    void collect(Engine& engine);

    bool has_camera = false;
    WorldCamera camera;
    /// The scene's light (its `SceneLighting`, or the default light).
    Lighting light;
    /// Shapes of the world.
    std::vector<WorldShape> shapes;
    /// Shadows, drawn over the world's shapes.
    std::vector<WorldGlow> shadows;
    /// Flashes, added over everything in the world.
    std::vector<WorldGlow> flashes;
    /// Models in the world.
    std::vector<WorldModel> models;
    /// The sky's model round the eye, drawn behind everything (none: the sky is painted).
    std::vector<WorldModel> sky;
    /// Particles over the world, and marks lying on its surfaces.
    std::vector<WorldSprite> sprites;
    std::vector<WorldSprite> marks;
    /// The weapon in hand and its flash, drawn over the world.
    std::vector<WorldShape> held_shapes;
    std::vector<WorldModel> held_models;
    std::vector<WorldGlow> held_flashes;
    /// Texts in the world the camera sees on a screen of `screen` pixels: in front of it, not
    /// from behind and not hidden behind a collider.
    std::vector<WorldText> texts;
    /// The screen size `texts` are placed on; set it before `collect`.
    glm::ivec2 screen{1280, 720};
    /// Where models come from; without one (or until a model is read) everything is drawn with
    /// its stand-in of shapes.
    ModelLibrary* library = nullptr;
    /// The share of effect particles gathered (the graphics choice), 0 to 1.
    float particle_share = 1.0f;
    /// The soldiers' clips (for whoever checks what they play).
    const SoldierModel& soldier_models() const { return soldier_models_; }
    /// The world's particles, marks and shake: figures emit into it, `collect` steps it.
    ParticleSystem& effects() { return effects_; }
    /// Seconds of game time since the last `collect` (0 on the first).
    float frame_seconds() const { return frame_seconds_; }
    /// The weapons' clips in hand.
    const HeldWeaponModel& held_weapon_models() const { return held_models_; }
    /// The arena's dressing (for whoever checks how its pieces are posed).
    const ArenaDresser& dressing() const { return dressing_; }
    /// The medic kit in the player's hands.
    const HeldMedicKit& held_medic_kit() const { return medic_kit_; }

  private:
    SoldierFigure soldiers_;
    ArenaDresser dressing_;
    ParticleSystem effects_;
    CombatEffects combat_{effects_};
    float frame_seconds_ = 0.0f;
    bool stepped_ = false;
    void add_effects();
    void add_sky();
    SoldierModel soldier_models_;
    HeldWeaponFigure held_;
    HeldWeaponModel held_models_;
    HeldMedicKit medic_kit_;
    double now_ = 0.0;
    // The camera's view and perspective on `screen`, made once a frame for the texts.
    glm::mat4 view_projection_{1.0f};
    void walk(SceneObject& o, const SceneObject* viewer_root);
    void add_colliders(SceneObject& o);
    /// Draws `o` by a figure of one of its components' classes; false when it has none.
    bool add_figure(const SceneObject& o);
    void add_soldier(SceneObject& root);
    void add_posed(const SceneObject& o, const PosedModel& posed);
    std::vector<GltfModel::Play> plays_;
    void add_held_weapons(SceneObject& camera_object);
    void add_flash(const SceneObject& flash, float radius, std::vector<WorldGlow>& out) const;
    void add_text(const SceneObject& o, const SceneObject* viewer_root);
};

} // namespace th
