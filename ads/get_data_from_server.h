#pragma once
// The cross-promotion downloader on the persistent ad object: once per run it fetches the
// promotion material of the build's publishing account from that account's promotion site: the
// campaign file (sixteen games with names, five further games), the sheet of sixteen icons and
// full-screen interstitial pictures. The own surfaces copy what arrived when they are next shown
// and keep their built-in material for every slot the download did not fill. Nothing is kept
// across runs. It also gives the account code that begins every analytics event name.
#include "platform/core/behaviour.h"
#include "platform/ui/picture.h"
#include "platform/ui/sprite.h"
#include "platform/web/web_request.h"

#include <memory>
#include <string>
#include <vector>

namespace th {

class Get_Data_From_Server : public Behaviour {
    TH_BEHAVIOUR(Get_Data_From_Server)
  public:
    /// The maker's publishing accounts.
    enum account {
        Tarnhollow_Games,
        Ashgrove_Games,
        Briarmoor_Games,
        Cinderfell_Games,
        Duskmere_Games,
        Emberwick_Games,
        Fallowdeep_Games,
        Greywater_Games,
        Hollowmere_Games,
        Ironmarsh_Games,
        Junipervale_Games,
        Kestrelhill_Games,
        Larkspur_Games,
        Mistralbay_Games,
        Northwold_Games,
        Oakhaven_Games,
        Pinecrest_Games,
        Quarrystone_Games,
        Ravenmoor_Games,
        Saltmarsh_Games,
        Thornbury_Games,
        Umberlight_Games,
        Valewood_Games,
        Westerling_Games,
        Yarrowdale_Games,
        Zephyrfen_Games,
        Amberlee_Games,
        Blackmoor_Games,
        Coldharbour_Games,
        Deepwell_Games,
        Eastmarch_Games,
        Frostgate_Games,
        Glimmerholt_Games,
        Heatherfield_Games,
        Ivywood_Games,
        Jadewater_Games,
        Kingsfold_Games,
        Lowmoor_Games,
        Marrowgate_Games,
        Nettlebed_Games,
        Otterburn_Games,
        Pebbleford_Games,
        Rookhaven_Games,
        Stillwater_Games,
        Tidewater_Games,
        Willowmere_Games
    };
    static constexpr int account_count = 46;
    struct AccountRow {
        const char* code;
        const char* site; // ends in "/", or empty: no promotion site
    };
    /// The account table's row of `a`.
    static const AccountRow& account_row(account a);

    /// When set (the program's `--promo-site`), the promotion site root used whatever the account.
    static std::string promo_site_override;

    /// Largest campaign file and picture accepted, and the largest interstitial side.
    static constexpr size_t max_campaign_bytes = 64 * 1024;
    static constexpr size_t max_picture_bytes = 4 * 1024 * 1024;
    static constexpr int max_inst_side = 2048;

    account account_is = Tarnhollow_Games;
    std::string account_name_is;
    std::string MyWebLink;
    std::vector<std::string> native_names;
    std::vector<std::string> native_links;
    std::vector<Sprite> native_images;
    std::vector<std::string> inst_links;
    std::vector<std::string> top_new_games_links;
    std::vector<std::shared_ptr<const Picture>> Inst_images;
    std::vector<std::shared_ptr<const Picture>> Selected_Inst_images;
    std::vector<std::string> Selected_inst_links;
    static int inst_counter;
    int PreRandVal = -1;
    bool LinksGot = false;
    bool NativeIconGot = false;

    /// Campaign file download and parse; on success starts the icon sheet and a picture.
    Routine DownloadNativeGameID();
    /// Icon-sheet download and slicing.
    Routine CallToDownloadNativeIcons();
    /// One interstitial-picture download.
    Routine DownloadInstImage();
    /// A top-new-games link from a slot drawn from 1 to 5 (empty before the campaign file).
    std::string get_me_random_inst_link();

    /// The request for `url` with the limits of a campaign file or picture.
    static WebRequest request_for(std::string url, size_t max_bytes);

  protected:
    void on_created() override;
    void on_hidden() override;
};

} // namespace th
