// The pieces every shop panel is made of.
#include "menus/menu_sound.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/model_view.h"
#include "platform/ui/text_label.h"
#include "scenes/main_menu/shop_panels.h"
#include "scenes/menu_style.h"

namespace th {

using namespace menu_style;

ShopTables ShopTables::load() {
    ShopTables t;
    // Failure travels as null data with the reason in error, so callers test data before using it
    // and can show the reason on the panel.
    t.data = shared_shop_data(shop_data_file(), t.error);
    if (!t.data) log_error("{}; the shops cannot open", t.error);
    return t;
}

SceneObject& shop_panel(Engine& e, SceneObject& parent, std::string name, std::string title) {
    SceneObject& p = ui::fill(e, parent, std::move(name));
    ui::image(p, backdrop);
    // The band and the title share one anchor and offset, so they have to move together.
    SceneObject& band = ui::rect(e, p, "TitleBand", {0.5f, 1.0f}, {0, -70}, {1280, 110});
    ui::image(band, colour_from_bytes(0, 0, 0, 90)).pointer_target = false;
    text(e, p, "Title", std::move(title), {0.5f, 1.0f}, {0, -70}, {800, 100}, 60, gold)
        .display_font = true;
    coin_balance(e, p);
    return p;
}

SceneObject& model_picture(Engine& e, SceneObject& parent, std::string model, glm::vec2 anchor,
                           glm::vec2 offset, glm::vec2 size, std::string hidden_node) {
    SceneObject& o = ui::rect(e, parent, "Picture", anchor, offset, size);
    auto& view = o.add<ModelView>();
    view.model = std::move(model);
    view.hidden_node = std::move(hidden_node);
    return o;
}

// Forwards to the menu's general button. Callers that add their own binding afterwards pass a null
// target and an empty op.
Button& shop_button(Engine& e, SceneObject& parent, std::string name, std::string caption,
                    glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, Behaviour* target,
                    std::string op, Arg arg) {
    return button(e, parent, std::move(name), std::move(caption), anchor, offset, size, target,
                  std::move(op), std::move(arg));
}

// Adds a binding beside those the button already has. The lambda keeps the pointer, not the text,
// so message must outlive the button, as a string literal does.
void press_sound(Button& button, const char* message) {
    button.on_click.add([message] { send_to_main_camera(message); });
}

// Covers only the middle of the panel, so a Back button in the corner stays within reach. The
// reason is centred 20 below the box's middle, which leaves the top for the heading.
void shop_error(Engine& e, SceneObject& panel, const std::string& error) {
    SceneObject& box = ui::rect(e, panel, "ShopError", {0.5f, 0.5f}, {0, 0}, {1100, 300});
    ui::image(box, colour_from_bytes(90, 30, 26, 235));
    text(e, box, "Title", "THE SHOP IS CLOSED", {0.5f, 1.0f}, {0, -50}, {1000, 60}, 40, gold);
    text(e, box, "Reason", error, {0.5f, 0.5f}, {0, -20}, {1060, 120}, 22);
}

} // namespace th
