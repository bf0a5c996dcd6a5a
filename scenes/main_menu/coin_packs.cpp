// The coin-pack panel, the same in the main menu and in a level: five packs sold for money
// through the purchase service on the persistent ad object, and the remove-ads offer.
#include "economy/nec_selection.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/main_menu/shop_panels.h"
#include "scenes/menu_style.h"

#include <array>

namespace th {

using namespace menu_style;

// Builds the panel around one nec_selection, which every button calls and which also receives the
// labels and values of each pack. Without shop data the panel is still returned, with an error
// text in place of the packs.
SceneObject& build_coin_packs(Engine& e, SceneObject& parent, const ShopTables& shop,
                              std::string name) {
    SceneObject& p = shop_panel(e, parent, std::move(name), "COIN PACKS");
    p.set_tag("nec");
    auto& packs = p.add<nec_selection>();
    // Made before the data check, so the panel can be left even when the shop could not be read.
    shop_button(e, p, "BackButton", "OK", {0.0f, 0.0f}, {130, 60}, {200, 70}, &packs, "ok_pressed");
    if (!shop.data) {
        shop_error(e, p, shop.error);
        return p;
    }
    // The operations are matched to the packs by position, so the order of the rows in the shop
    // data decides which one a card calls. The data may hold at most five packs.
    constexpr std::array<const char*, 5> ops = {"buy_coins_pack_one", "buy_coins_pack_two",
                                                "buy_coins_pack_three", "buy_coins_pack_fourth",
                                                "buy_coins_pack_fifth"};
    int k = 0;
    for (const CoinPack& pack : shop.data->coin_packs) {
        // Cards stand 230 apart and are 210 wide, leaving gaps of 20; five of them run from -460
        // to 460 with the third in the centre.
        const float x = -460.0f + 230.0f * static_cast<float>(k);
        SceneObject& c =
            ui::rect(e, p, "Pack" + std::to_string(k + 1), {0.5f, 0.5f}, {x, 20}, {210, 300});
        framed_card(c).pointer_target = false;
        TextLabel& coins = text(e, c, "Coins", std::to_string(pack.coins), {0.5f, 1.0f}, {0, -60},
                                {200, 60}, 40, gold);
        text(e, c, "Unit", "COINS", {0.5f, 1.0f}, {0, -105}, {200, 30}, 22, text_dim);
        TextLabel& price = text(e, c, "Price", pack.price, {0.5f, 0.5f}, {0, -10}, {200, 40}, 28);
        text(e, c, "Currency", "EUR", {0.5f, 0.5f}, {0, -45}, {200, 30}, 20, text_dim);
        Button& buy =
            shop_button(e, c, "BuyButton", "BUY", {0.5f, 0.0f}, {0, 50}, {170, 64}, &packs, ops[k]);
        buy.object().get<Image>()->colour = gold;
        buy.object().child("Text")->get<TextLabel>()->colour = backdrop;
        // The four lists run in parallel: index k must mean the same pack in each, so they are
        // always extended together.
        packs.coins_count.push_back(pack.coins);
        packs.buy_prices.push_back(pack.price);
        packs.pack_coins_text_fields.emplace_back(&coins);
        packs.pack_price_text_fields.emplace_back(&price);
        ++k;
    }
    shop_button(e, p, "RemoveAdsButton", "REMOVE ADS", {1.0f, 0.0f}, {-160, 60}, {260, 70}, &packs,
                "remove_ads");
    return p;
}

} // namespace th
