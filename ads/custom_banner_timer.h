#pragma once
// The game's own banner: a strip with one game's icon and name, changing every 6 seconds of game
// time, started and stopped by the ad manager's banner hooks and the panels' banner handlers.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/hook_event.h"
#include "platform/ui/picture.h"
#include "platform/ui/sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace th {

class Get_Data_From_Server;
class Image;
class TextLabel;

class custom_banner_timer : public Behaviour {
    TH_BEHAVIOUR(custom_banner_timer)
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
    bool CanShowCustomBanner = true;
    ObjectHandle banner_obj;
    ObjectHandle ads_obj;
    /// A rotation is running.
    bool Called = false;

    /// Starts the rotation when it may run (online, ads not removed, allowed).
    void on_btn_banner();
    /// Stops the rotation and hides the strip.
    void close_btn_banner();
    void set_CanShowCustomBanner(bool can);
    /// Opens the store page of the game on the strip.
    void open_link();
    void disable_all();

  protected:
    void on_created() override;
    void on_shown() override;
    void on_first_frame() override;
    void on_hidden() override;

  private:
    Routine rotate();
    void stop_rotation();
    RoutineId rotation_ = 0;
    HookEvent::Id on_show_ = 0, on_hide_ = 0;
};

} // namespace th
