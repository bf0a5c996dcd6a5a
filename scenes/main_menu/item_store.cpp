// The item store panel, the same in the main menu and in a level: three tabs (medic kits, air
// strikes, armour) of pack cards from data/shop.toml, the counts owned, back and play.
#include "economy/purchase_meta.h"
#include "economy/store_selection.h"
#include "level/show_values.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/model_view.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_icon.h"
#include "scenes/main_menu/shop_panels.h"
#include "scenes/menu_style.h"

#include <array>

namespace th {

namespace {

using namespace menu_style;

// The item string does three jobs: it selects the packs of the shop data that belong to the tab,
// names the icon and decides the buying sound. The op is the method of store_selection that a buy
// button calls.
struct Tab {
    const char* item;
    const char* caption;
    const char* op;
    /// The model the item is shown with (none: only its icon, named as the item), and how far it
    /// is tipped toward the viewer (a flat jet is seen from above).
    const char* model;
    float tilt;
};
// The position in this array is the tab's number, used in object names, for placement and as the
// argument of "panel_active_click".
constexpr std::array<Tab, 3> tabs = {
    {{"medic", "MEDIC KITS", "buy_medic_pack", "medic_kit", 12.0f},
     {"air_strike", "AIR STRIKES", "buy_air_strike_pack", "jet", 40.0f},
     {"armour", "ARMOUR", "buy_armour_pack", "", 0.0f}}};

// Builds one counter: an icon, a caption and a number. The "0" is only the starting text;
// show_values is given the label and the type of value it stands for.
void owned_count(Engine& e, SceneObject& parent, std::string name, std::string caption,
                 const char* icon, show_values::value_type type, glm::vec2 offset) {
    SceneObject& box = ui::rect(e, parent, std::move(name), {0.5f, 1.0f}, offset, {320, 60});
    ui::icon(box, icon).margin = 0.0f;
    text(e, box, "Caption", std::move(caption), {0.0f, 0.5f}, {150, 0}, {220, 60}, 22, text_dim);
    auto& value = box.add<show_values>();
    value.type = type;
    value.text = &text(e, box, "Value", "0", {1.0f, 0.5f}, {-50, 0}, {100, 40}, 30, gold);
}

} // namespace

SceneObject& build_item_store(Engine& e, SceneObject& parent, const ShopTables& shop,
                              std::string name) {
    SceneObject& p = shop_panel(e, parent, std::move(name), "ITEM STORE");
    p.set_tag("store");
    auto& store = p.add<store_selection>();
    // Back and play come before the data check, so both are there even when the shop data could
    // not be read.
    shop_button(e, p, "BackButton", "BACK", {0.0f, 0.0f}, {130, 60}, {200, 70}, &store,
                "back_pressed");
    Button& play = shop_button(e, p, "PlayButton", "PLAY", {0.5f, 0.0f}, {0, 60}, {240, 80}, &store,
                               "play_btn_pressed");
    play.object().get<Image>()->colour = gold;
    play.object().child("Text")->get<TextLabel>()->colour = backdrop;
    ui::icon(play.object(), "play", backdrop);
    if (!shop.data) {
        shop_error(e, p, shop.error);
        return p;
    }
    owned_count(e, p, "MedicKits", "MEDIC KITS", "medic", show_values::value_type::medic,
                {-180, -150});
    owned_count(e, p, "AirStrikes", "AIR STRIKES", "air_strike", show_values::value_type::airstrike,
                {180, -150});
    // Each turn adds one entry to highlight_btn, active_panel and highlight_panel, so index t
    // refers to the same tab in all three. The number passed with the click is that same index.
    for (size_t t = 0; t < tabs.size(); ++t) {
        const float x = -330.0f + 330.0f * static_cast<float>(t);
        Button& tab =
            shop_button(e, p, "TabButton" + std::to_string(t), tabs[t].caption, {0.5f, 1.0f},
                        {x, -215}, {300, 64}, &store, "panel_active_click", static_cast<int>(t));
        tab.object().get<Image>()->colour = steel;
        ui::icon(tab.object(), tabs[t].item);
        // A thin gold bar along the bottom edge of the tab button. It takes no pointer input, so
        // it does not get in the way of clicks on the button beneath.
        SceneObject& mark = ui::rect(e, tab.object(), "Highlight", {0.5f, 0.0f}, {0, 4}, {300, 8});
        ui::image(mark, gold).pointer_target = false;
        store.highlight_btn.emplace_back(&mark);

        SceneObject& content =
            ui::rect(e, p, "Tab" + std::to_string(t), {0.5f, 0.5f}, {0, -60}, {1100, 280});
        store.active_panel.emplace_back(&content);
        SceneObject& frame = ui::fill(e, content, "Frame");
        framed_card(frame).pointer_target = false;
        store.highlight_panel.emplace_back(&frame);
        int k = 0;
        for (const StorePack& pack : shop.data->store_packs) {
            // Packs of the other tabs are skipped before k moves on, so the cards of a tab stand
            // side by side however the items are mixed in the data.
            if (pack.item != tabs[t].item) continue;
            // The increment happens here, so the name below already uses the next number: the
            // first card stands at -360 and is called Pack1, the second at 0 is Pack2. Three cards
            // of 320 fill the content's width of 1100, and a fourth would stand outside it.
            const float px = -360.0f + 360.0f * static_cast<float>(k++);
            SceneObject& c =
                ui::rect(e, content, "Pack" + std::to_string(k), {0.5f, 0.5f}, {px, 0}, {320, 240});
            ui::image(c, colour_from_bytes(46, 58, 48)).pointer_target = false;
            // The item in the top left corner (the top right in a right-to-left language), its
            // model turning (its icon until the model is read, or where it has none), its count
            // and name beside it.
            constexpr glm::vec2 corner{0.0f, 1.0f}, at{56, -56}, size{92, 88};
            // An empty model name starts with the terminating zero and so selects the plain
            // rectangle, as for armour.
            SceneObject& picture = *tabs[t].model
                                       ? model_picture(e, c, tabs[t].model, corner, at, size)
                                       : ui::rect(e, c, "Picture", corner, at, size);
            // The plain rectangle has no ModelView, so the tilt is set only where one is found.
            if (ModelView* view = picture.get<ModelView>()) view->tilt_degrees = tabs[t].tilt;
            UiIcon& icon = ui::icon(picture, tabs[t].item);
            icon.side = 72.0f;
            icon.margin = 10.0f;
            // The picture and the two texts beside it are mirrored together; mirroring only some
            // of them would lay them over each other. The price and the buy button are centred and
            // need no mirroring.
            ui::mirror_in_rtl(picture);
            ui::mirror_in_rtl(text(e, c, "Count", std::to_string(pack.count), {0.5f, 1.0f},
                                   {52, -35}, {216, 44}, 36, gold)
                                  .object());
            ui::mirror_in_rtl(text(e, c, "Unit", tabs[t].caption, {0.5f, 1.0f}, {52, -75},
                                   {216, 36}, 20, text_dim)
                                  .object());
            TextLabel& price = text(e, c, "Price", std::to_string(pack.price), {0.5f, 0.5f},
                                    {0, -5}, {300, 44}, 30);
            ui::icon(price.object(), "coins").margin = 90.0f;
            // Made without a target, because this click must also pass the button's own object,
            // which the binding below adds.
            Button& buy = shop_button(e, c, "BuyButton", "BUY", {0.5f, 0.0f}, {0, 50}, {220, 70},
                                      nullptr, {});
            buy.on_click.add(Binding::to(store, tabs[t].op, &buy.object()));
            // Armour is put on as it is bought.
            press_sound(buy, std::string_view(tabs[t].item) == "armour" ? "play_equip_sound"
                                                                        : "play_buy_sound");
            // Placed on the same object that the click passes to the store, so the count, the
            // price and the price label of this card travel with it.
            auto& meta = buy.object().add<purchase_meta>();
            meta.number_of_items = pack.count;
            meta.price = pack.price;
            meta.text_label = &price;
        }
    }
    return p;
}

} // namespace th
