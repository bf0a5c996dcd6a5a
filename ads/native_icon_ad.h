#pragma once
// The menu's promotion tile: one game's icon and name, changing every 2 seconds of game time
// while the tile shows; a tap opens that game's store page. Offline the tile hides itself.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/picture.h"
#include "platform/ui/sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace th {

class Get_Data_From_Server;
class Image;
class TextLabel;

class native_icon_ad : public Behaviour {
    TH_BEHAVIOUR(native_icon_ad)
  public:
    std::string MyTextFile;
    std::shared_ptr<const Picture> MyIcons;
    std::vector<Sprite> game_images;
    std::vector<std::string> game_names;
    std::vector<std::string> games_links;
    Handle<Image> icon;
    Handle<TextLabel> game_name;
    int rand = 0;
    Handle<Get_Data_From_Server> server_script;
    /// The downloaded material is ignored.
    bool server_games_off = false;

    /// Opens the store page of the game on the tile.
    void open_link();
    /// Opens the ad network's privacy page (the tile's info button).
    void open_sponsored_link();

  protected:
    void on_shown() override;

  private:
    Routine rotate();
};

} // namespace th
