/*
 * Steps the saved graphics quality on and redraws from storage; the button keeps no copy of the
 * choice, so the face shown is the one read back after saving.
 */
#include "menus/graphics_quality_button.h"

#include "platform/app/graphics_settings.h"
#include "platform/core/scene_object.h"

namespace th {

TH_OPERATIONS(GraphicsQualityButton, {"cycle", &GraphicsQualityButton::cycle},
              {"show_saved", &GraphicsQualityButton::show_saved})

void GraphicsQualityButton::cycle() {
    GraphicsSettings::save(GraphicsSettings::next(GraphicsSettings::saved()));
    show_saved();
}

void GraphicsQualityButton::show_saved() {
    // Read once, so at most one face ends up on.
    const GraphicsQuality q = GraphicsSettings::saved();
    if (SceneObject* o = low.get()) o->set_active(q == GraphicsQuality::low);
    if (SceneObject* o = medium.get()) o->set_active(q == GraphicsQuality::medium);
    if (SceneObject* o = high.get()) o->set_active(q == GraphicsQuality::high);
}

} // namespace th
