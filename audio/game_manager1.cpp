#include "audio/game_manager1.h"

#include "audio/sound_options.h"
#include "menus/saved_keys.h"

namespace th {

TH_OPERATIONS(GameManager1)

bool GameManager1::isMusicMute = false;
bool GameManager1::isSoundMute = false;
float GameManager1::music_volume = 0.0f;
float GameManager1::sound_volume = 0.0f;
bool GameManager1::make_weapon_selection = false;

void GameManager1::load_mutes() {
    // Any value other than "yes" leaves the channel on.
    isMusicMute = keys::Music.read() == "yes";
    isSoundMute = keys::Sound.read() == "yes";
}

void GameManager1::on_created() {
    load_mutes();
    // Not one of the audio flags, but set with them wherever a scene starts: the headphones.
    SoundOptions::apply();
}

} // namespace th
