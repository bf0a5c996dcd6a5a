#include "scenes/gameplay/yard_sign.h"

#include "localisation/fix3d_text_cs.h"
#include "platform/core/engine.h"
#include "platform/ui/text_mesh.h"

#include <algorithm>

namespace th {

void add_yard_sign(Engine& e, SceneObject& world, float north_z, float wall_height) {
    // "Military zone 7", painted in letters half the wall's height (two metres at most) on the
    // inside of the north wall and read from the yard: the text faces south, toward the player.
    SceneObject& sign = e.create_object("YardSign", &world);
    const float letters = std::min(2.0f, 0.5f * wall_height);
    sign.transform().set_local_position({0.0f, 0.6f * wall_height, north_z - 0.05f});
    sign.transform().set_rotation(Transform::look_rotation({0, 0, -1}));
    auto& mesh = sign.add<TextMesh>();
    mesh.character_size = letters;
    mesh.colour = {0.92f, 0.88f, 0.72f, 0.85f};
    auto& fixed = sign.add<Fix3dTextCS>();
    fixed.text = "\xd9\x85\xd9\x86\xd8\xb7\xd9\x82\xd8\xa9 \xd8\xb9\xd9\x8e\xd8\xb3\xd9\x92\xd9\x83\xd9\x8e\xd8\xb1\xd9\x90\xd9"
                 "\x8a\xd9\x8e\xd9\x91\xd8\xa9 7";
}

} // namespace th
