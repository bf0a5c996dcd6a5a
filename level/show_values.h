#pragma once
// A value label: a text that shows the coin balance, the star total, or the medic-kit or
// air-strike count from the saved state, refreshed when it is created, on its first frame,
// whenever it is shown, and whenever something that changes those counts refreshes every label.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string_view>

namespace th {

class Engine;
class TextLabel;

class show_values : public Behaviour {
    TH_BEHAVIOUR(show_values)
  public:
    enum class value_type { coins = 0, stars = 1, medic = 2, airstrike = 3 };

    value_type type = value_type::coins;
    /// The text it fills.
    Handle<TextLabel> text;
    // The values last read.
    int coins_count = 0;
    int medic = 0;
    int airstrike = 0;
    int total_str = 0;

    /// Shows the saved value of `type` on `text`; another type logs "select your type".
    void show();

    /// The star total of the three star strings.
    static int star_total();
    /// The stars of one string: the characters at positions 1 to 30 that it has (position 0 is
    /// not counted); a digit counts its value, any other character -1.
    static int stars_of(std::string_view digits);
    /// Runs `show` on every value label active in the scene.
    static void refresh_all(Engine& engine);

  protected:
    void on_created() override;
    void on_shown() override;
    void on_first_frame() override;
};

} // namespace th
