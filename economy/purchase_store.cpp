/*
 * Turns a buy message into a numbered request to the purchase service, and the service's later
 * answer into coins or the no-ads flag. The buy methods lead to ask(), which saves the number,
 * hands the request over and opens the confirm dialog if the service waits on it; the dialog's
 * buttons pass the player's choice to the service. Answers return through the frame hook to
 * take_answers(), which has grant() pay the approved ones. pending_ admits one request at a time.
 */
#include "economy/purchase_store.h"

#include "economy/coin_purse.h"
#include "economy/nec_selection.h"
#include "level/show_values.h"
#include "localisation/language_changer_manager.h"
#include "menus/menu_sound.h"
#include "menus/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services/arabic_shaper.h"
#include "platform/services/purchase_service.h"
#include "platform/ui/text_label.h"

namespace th {

TH_OPERATIONS(PurchaseStore, {"get_callback_gameobject", &PurchaseStore::get_callback_gameobject},
              {"buy_cash_pack_1", &PurchaseStore::buy_cash_pack_1},
              {"buy_cash_pack_2", &PurchaseStore::buy_cash_pack_2},
              {"buy_cash_pack_3", &PurchaseStore::buy_cash_pack_3},
              {"buy_cash_pack_4", &PurchaseStore::buy_cash_pack_4},
              {"buy_cash_pack_5", &PurchaseStore::buy_cash_pack_5},
              {"buy_remove_ads", &PurchaseStore::buy_remove_ads},
              {"get_values_of_coins", &PurchaseStore::get_values_of_coins},
              {"confirm_purchase", &PurchaseStore::confirm_purchase},
              {"cancel_purchase", &PurchaseStore::cancel_purchase})

namespace {
constexpr std::string_view remove_ads_product = "remove_ads";
constexpr std::string_view coin_pack_product = "coin_pack_";

/// The confirm dialog's question `key` (its English words) in the chosen language, with
/// "{coins}" and "{price}" filled in.
std::string question_in_language(const std::string& key, int coins, const std::string& price) {
    return Language_Changer_Manager::text_with(
        key, {{"{coins}", std::to_string(coins)}, {"{price}", price}});
}
} // namespace

void PurchaseStore::on_created() {
    // Answers are delivered at the start of a frame, never inside the call that asked.
    hook_.install(object().engine(), [this] { take_answers(); });
    // One purchase store a run: what the service approved in an earlier run and the game never
    // granted comes again now.
    PurchaseService::current().open_session();
}

void PurchaseStore::on_destroyed() {
    // The hook's callback captures this object's pointer, so it must not outlive the object.
    hook_.remove();
}

void PurchaseStore::get_callback_gameobject(SceneObject* panel) {
    callback = panel;
}

void PurchaseStore::buy_cash_pack_1() {
    buy_pack(1);
}
void PurchaseStore::buy_cash_pack_2() {
    buy_pack(2);
}
void PurchaseStore::buy_cash_pack_3() {
    buy_pack(3);
}
void PurchaseStore::buy_cash_pack_4() {
    buy_pack(4);
}
void PurchaseStore::buy_cash_pack_5() {
    buy_pack(5);
}

// The pack's contents come from the panel last given to get_callback_gameobject(), so that message
// must come before this one. Packs count from 1 and the lists from 0: pack 3 reads entry 2.
void PurchaseStore::buy_pack(int pack) {
    const SceneObject* panel = callback.get();
    const nec_selection* packs = panel ? panel->get<nec_selection>() : nullptr;
    if (!packs || pack < 1 || static_cast<size_t>(pack) > packs->coins_count.size()) {
        log_error("purchases: coin pack {} is not on sale here ({} packs); nothing is bought", pack,
                  packs ? packs->coins_count.size() : 0);
        return;
    }
    const int coins = packs->coins_count[static_cast<size_t>(pack) - 1];
    // This bounds the pack alone; whether it fits on top of the balance is tested in grant().
    if (coins <= 0 || coins > CoinPurse::max_balance) {
        log_error("purchases: coin pack {} holds {} coins; nothing is bought", pack, coins);
        return;
    }
    const size_t i = static_cast<size_t>(pack) - 1;
    // A missing price does not stop the purchase; the question then leaves the price out.
    const std::string price = i < packs->buy_prices.size() ? packs->buy_prices[i] : std::string();
    ask(std::string(coin_pack_product) + std::to_string(pack), coins,
        question_in_language(
            price.empty() ? "Buy {coins} coins?" : "Buy {coins} coins for {price}?", coins, price));
}

void PurchaseStore::buy_remove_ads() {
    // grant() reads no quantity for this product.
    ask(std::string(remove_ads_product), 1, question_in_language("Buy no more ads?", 1, {}));
}

void PurchaseStore::ask(const std::string& product, int quantity, const std::string& words) {
    // pending_ lives in memory only: after a restart new requests are accepted at once, and
    // repeated answers are recognised by the saved number alone.
    if (pending_ != 0) {
        log_info("purchases: request {} still waits for its answer; {} is not asked for", pending_,
                 product);
        return;
    }
    // One above the larger saved number, so grant() cannot take a new request for an old one: last
    // asked 7 and last granted 9 give 10.
    const int id = std::max(Prefs::get_int(request_key), Prefs::get_int(granted_key)) + 1;
    // The number is saved before the service hears of it, so no later request reuses it.
    Prefs::set_int(request_key, id);
    pending_ = id;
    pending_what_ = words;
    PurchaseService& service = PurchaseService::current();
    service.request({id, product, quantity});
    // The dialog opens only when the service is waiting on this very request.
    if (const auto waiting = service.waiting(); waiting && waiting->id == id) {
        if (TextLabel* q = question.get()) q->text = words;
        if (SceneObject* d = confirm_dialog.get()) d->set_active(true);
    }
}

void PurchaseStore::confirm_purchase() {
    // Nothing is paid here; the coins follow when take_answers() receives the result.
    PurchaseService::current().answer(PurchaseAnswer::approved);
    if (SceneObject* d = confirm_dialog.get()) d->set_active(false);
    send_to_main_camera("Click");
}

void PurchaseStore::cancel_purchase() {
    PurchaseService::current().answer(PurchaseAnswer::declined);
    if (SceneObject* d = confirm_dialog.get()) d->set_active(false);
    send_to_main_camera("play_back_sound");
}

void PurchaseStore::take_answers() {
    PurchaseService& service = PurchaseService::current();
    for (const PurchaseResult& r : service.take_answers()) {
        // An approved answer is granted whether or not it matches pending_, since it may belong to
        // an earlier run.
        if (r.answer == PurchaseAnswer::approved) {
            grant(r);
            service.finish(r.request.id);
        } else {
            log_info("purchases: {} {}; nothing is granted", r.request.product,
                     purchase_answer_name(r.answer));
        }
        // Compared by number, so the answer to an older request does not free the slot of the one
        // still waiting.
        if (r.request.id == pending_) pending_ = 0;
    }
    // A question the service no longer asks (answered by a change of its setting) closes.
    if (SceneObject* d = confirm_dialog.get())
        if (d->active_self() && !service.waiting()) d->set_active(false);
}

void PurchaseStore::grant(const PurchaseResult& r) {
    const int id = r.request.id;
    // Every number up to the saved one counts as handled: with 9 saved, an answer for 8 or 9 is
    // passed over and 10 goes on.
    if (id <= Prefs::get_int(granted_key)) {
        log_info("purchases: request {} was granted before; it is not granted again", id);
        return;
    }
    const std::string& product = r.request.product;
    if (product == remove_ads_product) {
        if (Prefs::set_together({{std::string(keys::RemoveAds.text), 1}, {granted_key, id}}))
            log_info("purchases: ads removed (request {})", id);
        else
            log_error("purchases: ads removed for this run, but not saved yet (request {}); the "
                      "purchase stays open",
                      id);
    } else if (product.starts_with(coin_pack_product)) {
        const std::optional<int> balance = CoinPurse::balance("purchases");
        // A pack is added whole or not at all: 500 coins on a balance of 999,999,900 give none.
        const std::optional<int> total =
            balance ? CoinPurse::plus(*balance, r.request.quantity, "purchases") : std::nullopt;
        if (!total) {
            // Marked as handled, so the same answer is not tried again at every start.
            Prefs::set_together({{granted_key, id}});
            return;
        }
        if (Prefs::set_together({{std::string(keys::total_coins.text), *total}, {granted_key, id}}))
            log_info("purchases: {} coins granted (request {})", r.request.quantity, id);
        else
            log_error("purchases: {} coins granted for this run, but not saved yet (request {}); "
                      "the purchase stays "
                      "open",
                      r.request.quantity, id);
    } else {
        log_error("purchases: unknown product \"{}\" (request {}); nothing is granted", product,
                  id);
        Prefs::set_together({{granted_key, id}});
        return;
    }
    // Reached even when the save reported failure, because the grant still counts for this run and
    // the displays must show it.
    show_values::refresh_all(object().engine());
    get_values_of_coins();
}

void PurchaseStore::get_values_of_coins() {
    // No panel may be remembered yet, as when an earlier run's purchase is granted before the coin
    // packs are used; there are then no labels to fill.
    SceneObject* panel = callback.get();
    nec_selection* packs = panel ? panel->get<nec_selection>() : nullptr;
    if (packs) packs->fill_labels();
}

} // namespace th
