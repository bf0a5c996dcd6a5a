/*
 * Sets up a button as either a rating or a more-games button according to the saved answer. The
 * setup runs both when the button is shown and at its first frame, so it has to be repeatable, and
 * the press handler reads the answer afresh.
 */
#include "ads/rate_us_check.h"

#include "ads/links.h"
#include "menus/saved_keys.h"
#include "platform/app/link_opener.h"
#include "platform/ui/binding.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_icon.h"

namespace th {

TH_OPERATIONS(rate_us_check, {"Do_Rate_Us_Things", &rate_us_check::Do_Rate_Us_Things},
              {"call_listner", &rate_us_check::call_listner})

void rate_us_check::on_shown() {
    Do_Rate_Us_Things();
}

void rate_us_check::Do_Rate_Us_Things() {
    if (Button* button = object().get<Button>()) {
        // Without clearing first, the repeated setup would add a second handler and one press
        // would open the link twice.
        button->on_click.remove_all();
        button->on_click.add(Binding::to(*this, "call_listner"));
    }
    // Only a stored 0 counts as declined; other values keep the rating face.
    const bool declined = keys::yes_no_rate_us.read() == 0;
    if (declined)
        if (Image* image = icon.get()) image->sprite = more_Games;
    if (UiIcon* i = badge.get()) i->name = declined ? "play" : "rate";
    if (SceneObject* words = rate_caption.get()) words->set_active(!declined);
    if (SceneObject* words = more_games_caption.get()) words->set_active(declined);
}

void rate_us_check::call_listner() {
    LinkOpener::open_link(keys::yes_no_rate_us.read() == 0 ? links::more_games_link
                                                           : links::rate_us_link);
}

} // namespace th
