// The preloading scene: the game's title, the consent dialog of the first run, the timed
// loading bar with a tip, the preloader `preloadingscene` on "Preloader", and the persistent ad
// object "ads_obj" with the ad manager, made here once per run and kept across every later load.
#include "scenes/preloading_scene.h"
#include "scenes/preloading/store_notice_panel.h"

#include "ads/ad_manager.h"
#include "menus/fake_loading.h"
#include "menus/preloadingscene.h"
#include "menus/show_random_texts.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/ad_wiring.h"
#include "scenes/language_data.h"
#include "scenes/main_menu_scene.h"
#include "scenes/menu_style.h"
#include "scenes/promotion.h"
#include "scenes/purchase_dialog.h"
#include "scenes/ui_builder.h"
#include "ui/hud_fps.h"
#include "ui/infinite_object.h"

namespace th {

namespace {

using namespace menu_style;

// The red, green and blue of `card` without its alpha of 235, so that the dimmed scene does not
// show through behind the consent text.
const Colour solid_card = colour_from_bytes(34, 44, 36);

// Fixes what the two consent buttons share: the bottom centre anchor and the size of 300 by 80.
// The shorter parameter list, without anchor and size, is what tells this overload from
// `menu_style::button`, which the using directive also makes visible here.
Button& button(Engine& e, SceneObject& parent, std::string name, std::string caption,
               glm::vec2 offset, Behaviour& target, std::string op, Arg arg, Colour colour) {
    Button& b = ui::button(e, parent, std::move(name), std::move(caption), {0.5f, 0.0f}, offset,
                           {300, 80}, &target, std::move(op), std::move(arg));
    // This relies on `ui::button` putting an `Image` on the button's object; the result of `get`
    // is used unchecked.
    b.object().get<Image>()->colour = colour;
    return b;
}

/// The ad object kept from an earlier visit, or a new one.
SceneObject& ad_object(Engine& e) {
    // The tag alone is not enough: only an object that was kept across loads is reused, and any
    // other one with the tag is passed over.
    for (SceneObject* o : e.find_all_with_tag("ads_obj"))
        if (o->kept()) return *o;
    SceneObject& ads = e.create_object("ads_obj");
    ads.set_tag("ads_obj");
    ads.add<AdManager>();
    add_ad_services(ads);
    // This is what lets the loop above find the object on a later visit. Without it each visit
    // would make a new ad manager.
    e.keep_across_loads(ads);
    return ads;
}

/// The frame-rate readout of development runs, top left over every scene: one per run, kept
/// across loads (a later visit's copy removes itself).
void frame_rate_readout(Engine& e) {
    SceneObject& canvas = ui::canvas(e, "FpsCanvas", 100);
    canvas.add<infinite_object>();
    SceneObject& label = ui::rect(e, canvas, "FPS", {0.0f, 1.0f}, {110, -18}, {200, 30});
    // The readout takes no taps, so it does not block a control that lies under it.
    ui::label(label, "", 20).pointer_target = false;
    label.add<HUDFPS>();
}

} // namespace

void register_preloading_scene(Engine& engine) {
    engine.register_scene("preloading", [](Engine& e) {
        build_language_manager(e);
        build_menu_camera(e, "");
        // The ad object has to exist before the promotion and the purchase store, since both
        // attach their components to it.
        SceneObject& ads = ad_object(e);
        frame_rate_readout(e);
        add_promotion_to_ad_object(e, ads);
        add_purchase_store(e, ads);
        SceneObject& preloader_object = e.create_object("Preloader");
        auto& preloader = preloader_object.add<preloadingscene>();

        SceneObject& canvas = ui::canvas(e, "PreloadCanvas");
        SceneObject& back = ui::fill(e, canvas, "Background");
        ui::image(back, backdrop);
        text(e, canvas, "Title", "TARNHOLLOW", {0.5f, 0.5f}, {0, 170}, {1100, 150}, 120, gold)
            .display_font = true;
        text(e, canvas, "Tagline", "Hold the yard. Clear every wave.", {0.5f, 0.5f}, {0, 80},
             {900, 50}, 32, text_dim);

        SceneObject& loading = ui::fill(e, canvas, "LoadingPanel");
        SceneObject& bar_back = ui::rect(e, loading, "BarBack", {0.5f, 0.5f}, {0, -80}, {800, 30});
        ui::image(bar_back, steel);
        SceneObject& bar_object = ui::fill(e, bar_back, "Bar");
        Image& bar = ui::image(bar_object, gold);
        bar.fill_method = FillMethod::horizontal;
        // The bar starts empty to match the "0%" label; both are handed to the `fake_loading`
        // timer below.
        bar.set_fill_amount(0.0f);
        ui::fill_in_reading_order(bar_object);
        TextLabel& percent =
            text(e, loading, "Percentage", "0%", {0.5f, 0.5f}, {0, -135}, {300, 60}, 36);
        TextLabel& tip =
            text(e, loading, "Tip", "", {0.5f, 0.0f}, {0, 80}, {1100, 60}, 30, text_dim);
        tip.object().add<show_random_texts>().texts = loading_tips();
        auto& bar_timer = loading.add<fake_loading>();
        bar_timer.PercentageText = &percent;
        bar_timer.buttonToLoad = &bar;
        bar_timer.preloadingscene_script = &preloader;
        // Hidden only after the timer has its label, bar and preloader, so it is fully wired
        // whenever the panel is activated.
        loading.set_active(false);

        SceneObject& dialog = ui::fill(e, canvas, "ConsentDialog");
        ui::image(dialog, colour_from_bytes(0, 0, 0, 170));
        SceneObject& box = ui::rect(e, dialog, "Box", {0.5f, 0.5f}, {0, -20}, {900, 420});
        ui::image(box, solid_card);
        text(e, box, "Heading", "YOUR PRIVACY", {0.5f, 1.0f}, {0, -60}, {800, 70}, 48, gold);
        text(e, box, "Text",
             "Tarnhollow is free because of ads. May our ad partners use data about your device to "
             "show ads "
             "that suit you? You can play either way.",
             {0.5f, 0.5f}, {0, 20}, {820, 160}, 28);
        // Both answers call the same operation and differ only in the argument: 1 for agreement, 0
        // for refusal.
        button(e, box, "YesButton", "I AGREE", {-180, 70}, preloader, "yes_consent", 1, olive);
        button(e, box, "NoButton", "NO, THANKS", {180, 70}, preloader, "yes_consent", 0, steel);
        // The dialog and the loading panel both start hidden; the preloader gets a pointer to each
        // of them below.
        dialog.set_active(false);

        build_store_notice(e, canvas);

        // The preloader is created before the panels because the timer and the consent buttons
        // need its address. Its own pointers can only be filled here, once the panels exist.
        preloader.ads_obj = &ads;
        preloader.loading_panel = &loading;
        preloader.dialog = &dialog;
    });
}

} // namespace th
