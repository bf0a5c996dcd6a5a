/*
 * Runs the downloads as a chain of coroutines on an object that survives scene loads. on_created
 * settles the site root, sizes the slot lists and starts the campaign file; only a complete list
 * goes on to start the icon sheet and one interstitial picture, which run side by side. Results
 * land in member lists indexed from 1, which the banner and the interstitial read after finding
 * this object by its ads_obj tag. A failed or refused download ends its own coroutine and leaves
 * its slots as they were.
 */
#include "ads/get_data_from_server.h"

#include "ads/campaign_list.h"
#include "ads/icon_sheet.h"
#include "ads/promo_games.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <span>

namespace th {

TH_OPERATIONS(Get_Data_From_Server,
              {"DownloadNativeGameID", &Get_Data_From_Server::DownloadNativeGameID},
              {"CallToDownloadNativeIcons", &Get_Data_From_Server::CallToDownloadNativeIcons},
              {"DownloadInstImage", &Get_Data_From_Server::DownloadInstImage})

namespace {
// Account code and promotion-site root of each publishing account, in the order of `account`.
const Get_Data_From_Server::AccountRow account_table[Get_Data_From_Server::account_count] = {
    {"tarnh1", "https://promo.tarnhollow.example/"},   // Tarnhollow_Games
    {"ashgr2", "https://promo.ashgrove.example/"},     // Ashgrove_Games
    {"briar3", "https://promo.briarmoor.example/"},    // Briarmoor_Games
    {"Cindr4", "https://promo.cinderfell.example/"},   // Cinderfell_Games
    {"duskm5", "https://promo.duskmere.example/"},     // Duskmere_Games
    {"ember6", "https://promo.emberwick.example/"},    // Emberwick_Games
    {"fallo7", "https://promo.fallowdeep.example/"},   // Fallowdeep_Games
    {"greyw8", "https://promo.greywater.example/"},    // Greywater_Games
    {"hollo9", "https://promo.hollowmere.example/"},   // Hollowmere_Games
    {"ironm10", "https://promo.ironmarsh.example/"},   // Ironmarsh_Games
    {"junip11", "https://promo.junipervale.example/"}, // Junipervale_Games
    {"kestr12", "https://promo.kestrelhill.example/"}, // Kestrelhill_Games
    {"larks13", "https://promo.larkspur.example/"},    // Larkspur_Games
    {"mistr14", "https://promo.mistralbay.example/"},  // Mistralbay_Games
    {"north15", "https://promo.northwold.example/"},   // Northwold_Games
    {"oakha16", "https://promo.oakhaven.example/"},    // Oakhaven_Games
    {"pinec17", "https://promo.pinecrest.example/"},   // Pinecrest_Games
    {"quarr18", "https://promo.quarrystone.example/"}, // Quarrystone_Games
    {"raven19", "https://promo.ravenmoor.example/"},   // Ravenmoor_Games
    {"saltm20", "http://promo.saltmarsh.example/"},    // Saltmarsh_Games
    {"thorn21", "http://promo.thornbury.example/"},    // Thornbury_Games
    {"umber22", ""},                                   // Umberlight_Games
    {"valew23", ""},                                   // Valewood_Games
    {"weste24", ""},                                   // Westerling_Games
    {"yarro25", ""},                                   // Yarrowdale_Games
    {"zephy26", ""},                                   // Zephyrfen_Games
    {"amber27", ""},                                   // Amberlee_Games
    {"black28", ""},                                   // Blackmoor_Games
    {"coldh29", ""},                                   // Coldharbour_Games
    {"deepw30", ""},                                   // Deepwell_Games
    {"eastm31", ""},                                   // Eastmarch_Games
    {"frost32", ""},                                   // Frostgate_Games
    {"glimm33", ""},                                   // Glimmerholt_Games
    {"heath34", ""},                                   // Heatherfield_Games
    {"ivywo35", ""},                                   // Ivywood_Games
    {"jadew36", ""},                                   // Jadewater_Games
    {"kings37", ""},                                   // Kingsfold_Games
    {"lowmo38", ""},                                   // Lowmoor_Games
    {"marro39", ""},                                   // Marrowgate_Games
    {"nettl40", ""},                                   // Nettlebed_Games
    {"otter41", ""},                                   // Otterburn_Games
    {"pebbl42", ""},                                   // Pebbleford_Games
    {"rookh43", ""},                                   // Rookhaven_Games
    {"still44", ""},                                   // Stillwater_Games
    {"tidew45", ""},                                   // Tidewater_Games
    {"willo46", ""},                                   // Willowmere_Games
};

std::span<const uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
} // namespace

std::string Get_Data_From_Server::promo_site_override;
int Get_Data_From_Server::inst_counter = 0;

// A value outside the table falls back to the first row instead of indexing past the end: 45 gives
// the last row, 46 or -1 gives row 0.
const Get_Data_From_Server::AccountRow& Get_Data_From_Server::account_row(account a) {
    const int i = static_cast<int>(a);
    return account_table[i >= 0 && i < account_count ? i : 0];
}

// The downloads share these bounds: 10 seconds to connect, 30 seconds in total and 3 redirects.
// Only the byte limit differs between the campaign file and the pictures.
WebRequest Get_Data_From_Server::request_for(std::string url, size_t max_bytes) {
    WebRequest r;
    r.url = std::move(url);
    r.limits.max_bytes = max_bytes;
    r.limits.connect_timeout_ms = 10000;
    r.limits.total_timeout_ms = 30000;
    r.limits.max_redirects = 3;
    return r;
}

void Get_Data_From_Server::on_created() {
    object().set_tag("ads_obj");
    const AccountRow& row = account_row(account_is);
    account_name_is = row.code;
    MyWebLink = promo_site_override.empty() ? row.site : promo_site_override;
    object().engine().keep_across_loads(object());
    // Slot 0 is unused throughout, hence 17, 6 and 3 entries for 16, 5 and 2 slots. The sizes must
    // be set before the routine starts, since the coroutines write by index without a bounds
    // check.
    native_names.assign(17, {});
    native_links.assign(17, {});
    native_images.assign(17, {});
    inst_links.assign(6, {});
    top_new_games_links.assign(6, {});
    Inst_images.assign(6, nullptr);
    Selected_Inst_images.assign(3, nullptr);
    Selected_inst_links.assign(3, {});
    start_routine(DownloadNativeGameID());
}

void Get_Data_From_Server::on_hidden() {
    stop_all_routines();
}

Routine Get_Data_From_Server::DownloadNativeGameID() {
    Handle<Get_Data_From_Server> self(this);
    const std::string url = MyWebLink + Application::identifier() + "/compaign.html";
    WebResponse r = co_await wait_web(request_for(url, max_campaign_bytes));
    // The object may have gone during the wait, so self is tested before any member is touched.
    if (!self || !r.ok) co_return;
    // Marks that a file arrived, not that it was complete, as it is set before the text is read.
    LinksGot = true;
    const campaign_list list = campaign_list::parse(r.body);
    for (int j = 1; j <= list.pairs; ++j) {
        native_names[j] = list.names[j];
        native_links[j] = list.links[j];
    }
    for (int k = 1; k <= list.further; ++k) {
        inst_links[k] = list.further_links[k];
        top_new_games_links[k] = list.further_links[k];
    }
    // Slots already copied stay in use, but a short list starts no further download. With 16 pairs
    // and 3 further ids, the names and three links are kept and neither icons nor a picture is
    // requested.
    if (!list.complete()) {
        log_info("campaign file from {}: read up to pair {} and further game {} of 16 and 5", url,
                 list.pairs, list.further);
        co_return;
    }
    start_routine(CallToDownloadNativeIcons());
    start_routine(DownloadInstImage());
}

Routine Get_Data_From_Server::CallToDownloadNativeIcons() {
    Handle<Get_Data_From_Server> self(this);
    const std::string url = MyWebLink + Application::identifier() + "/ads.jpg";
    WebResponse r = co_await wait_web(request_for(url, max_picture_bytes));
    if (!self || !r.ok) co_return;
    // A sheet of any other size is refused whole, before its pixels are decoded; it does not count
    // as received, so a later scene asks again.
    const auto sheet = Picture::decode(bytes_of(r.body), url, icon_sheet::side);
    if (!sheet) co_return;
    const auto icons = icon_sheet::slice(sheet);
    // A refused sheet comes back with every slot empty, so slot 1 answers for the whole sheet, and
    // native_images keeps its former content.
    if (icons[1].empty()) co_return;
    NativeIconGot = true;
    for (int n = 1; n <= 16; ++n)
        native_images[n] = icons[n];
}

Routine Get_Data_From_Server::DownloadInstImage() {
    Handle<Get_Data_From_Server> self(this);
    int r = promo_games::draw(1, 6);
    // PreRandVal starts at -1, so the first draw passes; later ones repeat until the number
    // differs from the previous one. It is stored before the request, so even a failed picture is
    // not asked for twice running.
    while (r == PreRandVal)
        r = promo_games::draw(1, 6);
    PreRandVal = r;
    const std::string url = MyWebLink + "inst/" + std::to_string(r) + ".jpg";
    WebResponse answer = co_await wait_web(request_for(url, max_picture_bytes));
    if (!self) co_return;
    if (!answer.ok) {
        log_debug("{}", answer.error);
        co_return;
    }
    auto picture = Picture::decode(bytes_of(answer.body), url, max_inst_side);
    if (!picture) co_return; // refused with its own log line; not counted as received
    // Counted only after decoding, so a failure uses up no slot. The counter is static and runs on
    // across instances: pictures 1 and 2 also fill the selected slots, and those after the fifth
    // are not stored.
    const int c = ++inst_counter;
    if (c <= 5) Inst_images[c] = picture;
    if (c == 1 || c == 2) {
        Selected_Inst_images[c] = picture;
        // inst_links counts from the end of the campaign list while picture numbers count
        // forwards, so 6 - r converts between them. If the last five ids are A B C D E, slot 4
        // holds B, and picture 2 takes slot 6 - 2 = 4. The link is empty if the campaign file has
        // not filled that slot.
        Selected_inst_links[c] = inst_links[6 - r];
    }
}

std::string Get_Data_From_Server::get_me_random_inst_link() {
    // The list has no entries until on_created sizes it, so indexing it earlier would be out of
    // range.
    if (top_new_games_links.size() < 6) return {};
    return top_new_games_links[promo_games::draw(1, 6)];
}

} // namespace th
