/*
 * Puts the purchase store on the ad object, together with a hidden confirm dialog. The dialog's
 * buttons call the store, and the store points back to the dialog and its question line.
 */
#include "scenes/purchase_dialog.h"

#include "economy/purchase_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/main_menu/shop_panels.h"
#include "scenes/menu_style.h"

namespace th {

using namespace menu_style;

void add_purchase_store(Engine& e, SceneObject& ads) {
    // A store found here already has its dialog, so leaving early avoids a second canvas.
    if (ads.get<PurchaseStore>()) return;
    auto& store = ads.add<PurchaseStore>();
    SceneObject& canvas = ui::canvas(e, "PurchaseCanvas", 100);
    // The store stays with the kept ad object, so the canvas its pointers lead into must survive
    // scene loads too.
    e.keep_across_loads(canvas);
    SceneObject& dialog = ui::fill(e, canvas, "ConfirmDialog");
    ui::image(dialog, {0, 0, 0, 0.7f});
    SceneObject& box = ui::rect(e, dialog, "Box", {0.5f, 0.5f}, {0, 0}, {760, 340});
    ui::image(box, colour_from_bytes(34, 44, 36));
    text(e, box, "Title", "CONFIRM PURCHASE", {0.5f, 1.0f}, {0, -50}, {700, 60}, 40, gold);
    store.question = &text(e, box, "Question", "", {0.5f, 0.5f}, {0, 20}, {700, 60}, 30);
    shop_button(e, box, "BuyButton", "BUY", {0.5f, 0.0f}, {-170, 70}, {260, 80}, &store,
                "confirm_purchase")
        .object()
        .get<Image>()
        ->colour = gold;
    shop_button(e, box, "CancelButton", "CANCEL", {0.5f, 0.0f}, {170, 70}, {260, 80}, &store,
                "cancel_purchase");
    store.confirm_dialog = &dialog;
    dialog.set_active(false);
}

} // namespace th
