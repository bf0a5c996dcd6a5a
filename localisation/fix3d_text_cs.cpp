/*
 * Shapes `text` once, on the first frame, and writes it to the mesh; later changes to `text` are
 * not picked up.
 */
#include "localisation/fix3d_text_cs.h"

#include "platform/core/scene_object.h"
#include "platform/services/arabic_shaper.h"
#include "platform/ui/text_mesh.h"

namespace th {

TH_OPERATIONS(Fix3dTextCS)

void Fix3dTextCS::on_first_frame() {
    if (TextMesh* mesh = object().get<TextMesh>())
        mesh->text = ArabicShaper::shape(text, tashkeel, hinduNumbers);
}

} // namespace th
