/*
 * Turns the ad network's state into a list of rectangles to draw, and turns clicks and the back
 * key into answers to the network. The ad, its countdown and whether it may be closed or skipped
 * are asked of the network afresh at each call; the class itself holds just the pictures and texts
 * read by `load`. Drawing and hit tests take their rectangles from the same `layout`, so the two
 * agree. Each answer is noted in the input recorder before the network is told.
 */
#include "platform/backends/desktop/ad_overlay.h"

#include "platform/input/input_recorder.h"

#include "platform/app/toml_file.h"
#include "platform/core/log.h"
#include "platform/services/ad_network.h"
#include "platform/ui/picture.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

// Fields that are missing or of another type become empty strings, and a missing or refused
// picture stays null, so a card comes back whatever the table holds.
AdOverlay::Card read_card(const toml::table& t, const std::filesystem::path& folder) {
    AdOverlay::Card c;
    c.title = t["title"].value_or(std::string());
    c.line = t["line"].value_or(std::string());
    if (auto file = t["picture"].value<std::string>()) {
        // Pictures are named inside the folder only.
        const std::filesystem::path name(*file);
        if (name.has_parent_path() || name.is_absolute())
            log_warning("ad cards: picture '{}' must be a file name in {}", *file, folder.string());
        else
            c.picture = Picture::load_png((folder / name).string());
    }
    return c;
}

} // namespace

void AdOverlay::load(const std::filesystem::path& folder) {
    // Cleared before reading, so a failed reload leaves no old cards behind and `items` takes its
    // plain path.
    cards_.clear();
    banner_ = {};
    std::string error;
    const std::optional<toml::table> parsed = read_toml_file(folder / "cards.toml", error);
    if (!parsed) {
        log_warning("ad cards {}: not readable ({}); the cards are drawn plain",
                    (folder / "cards.toml").string(), error);
        return;
    }
    const toml::table& t = *parsed;
    if (const toml::array* list = t["card"].as_array())
        for (const toml::node& n : *list)
            if (const toml::table* card = n.as_table()) cards_.push_back(read_card(*card, folder));
    if (const toml::table* b = t["banner"].as_table()) banner_ = read_card(*b, folder);
}

AdOverlay::Layout AdOverlay::layout(glm::ivec2 size) {
    const glm::vec2 s(size);
    // Sizes are in units of a 720-line screen: at 1080 lines a unit is 1.5 pixels and the 220 by
    // 64 button becomes 330 by 96.
    const float unit = s.y / 720.0f;
    Layout l;
    // The picture keeps 16:9 inside the screen, below the header.
    const float h = std::min(s.y * 0.62f, s.x * 0.9f * 9.0f / 16.0f);
    // On 1280 by 720 the height limit wins, 446.4 against 648, and the picture is 793.6 wide. On
    // 720 by 1280 the width limit wins: 364.5 high and 648 wide.
    const float w = h * 16.0f / 9.0f;
    const glm::vec2 c(s.x * 0.5f, s.y * 0.52f);
    l.picture = {c - glm::vec2(w, h) * 0.5f, c + glm::vec2(w, h) * 0.5f};
    const glm::vec2 button(220.0f * unit, 64.0f * unit);
    const glm::vec2 top_right(s.x - 24.0f * unit, s.y - 20.0f * unit);
    l.button = {top_right - button, top_right};
    // The common 468x60 strip, in the 720-line units of the game's screens.
    const glm::vec2 banner(std::min(s.x, 468.0f * unit), 60.0f * unit);
    l.banner = {{(s.x - banner.x) * 0.5f, 0.0f}, {(s.x + banner.x) * 0.5f, banner.y}};
    return l;
}

bool AdOverlay::covering() {
    return AdNetwork::instance().on_screen().has_value();
}

std::vector<UiRenderer::OverlayItem> AdOverlay::items(glm::ivec2 size) const {
    std::vector<UiRenderer::OverlayItem> out;
    const AdNetwork& net = AdNetwork::instance();
    const Layout l = layout(size);
    const float unit = static_cast<float>(size.y) / 720.0f;
    // Text never goes under 8 pixels: 14 units at 360 lines would be 7.
    auto pixels = [&](float p) { return std::max(8, static_cast<int>(std::lround(p * unit))); };
    const std::optional<AdOnScreen> ad = net.on_screen();
    // Banner and card exclude each other: with no ad up, the list holds the strip and its tag, or
    // nothing.
    if (!ad) {
        if (net.banner_visible()) {
            UiRenderer::OverlayItem strip;
            strip.rect = l.banner;
            strip.colour = {1, 1, 1, 1};
            strip.picture = banner_.picture;
            if (!strip.picture) strip.colour = {0.15f, 0.3f, 0.5f, 1};
            strip.text = banner_.line.empty() ? std::string("Advertisement") : banner_.line;
            strip.text_pixels = pixels(22);
            out.push_back(strip);
            UiRenderer::OverlayItem tag;
            tag.rect = {l.banner.min + glm::vec2(4 * unit, l.banner.size().y - 22 * unit),
                        l.banner.min + glm::vec2(40 * unit, l.banner.size().y - 4 * unit)};
            tag.colour = {1, 0.8f, 0.2f, 1};
            tag.text = "Ad";
            tag.text_pixels = pixels(14);
            tag.text_colour = {0, 0, 0, 1};
            out.push_back(tag);
        }
        return out;
    }
    UiRenderer::OverlayItem back;
    back.rect = {{0, 0}, glm::vec2(size)};
    back.colour = {0.03f, 0.03f, 0.05f, 1};
    out.push_back(back);

    // The network's picture number is wrapped to the cards loaded: number 7 with 3 cards takes
    // index 1. The test for an empty list also keeps the remainder from dividing by zero.
    const Card* card =
        cards_.empty() ? nullptr : &cards_[static_cast<size_t>(ad->picture) % cards_.size()];
    UiRenderer::OverlayItem picture;
    picture.rect = l.picture;
    picture.picture = card ? card->picture : nullptr;
    picture.colour = picture.picture ? glm::vec4(1) : glm::vec4(0.2f, 0.25f, 0.35f, 1);
    out.push_back(picture);

    // Heights count up from the bottom, so the texts are placed by subtracting. On 1280 by 720 the
    // picture's lower edge is at 151.2, and the line under the title ends at 55.2.
    const float below = l.picture.min.y;
    if (card) {
        UiRenderer::OverlayItem title;
        title.rect = {{l.picture.min.x, below - 56 * unit}, {l.picture.max.x, below - 8 * unit}};
        title.colour = {0, 0, 0, 0};
        title.text = card->title;
        title.text_pixels = pixels(40);
        out.push_back(title);
        UiRenderer::OverlayItem line;
        line.rect = {{l.picture.min.x, below - 96 * unit}, {l.picture.max.x, below - 56 * unit}};
        line.colour = {0, 0, 0, 0};
        line.text = card->line;
        line.text_pixels = pixels(26);
        line.text_colour = {0.8f, 0.8f, 0.85f, 1};
        out.push_back(line);
    }

    UiRenderer::OverlayItem header;
    header.rect = {{24 * unit, size.y - 84 * unit}, {360 * unit, size.y - 20 * unit}};
    header.colour = {0, 0, 0, 0};
    header.text = ad->rewarded ? "Advertisement - reward video" : "Advertisement";
    header.text_pixels = pixels(28);
    header.text_colour = {1, 0.85f, 0.3f, 1};
    out.push_back(header);

    UiRenderer::OverlayItem button;
    button.rect = l.button;
    button.radius = 10 * unit;
    button.text_pixels = pixels(28);
    // Rounded up, so 4.2 seconds left reads 5 and a 0 shows only when no time is left.
    const int left = static_cast<int>(std::ceil(ad->seconds_left));
    // Close is tested before skip, in the same order as in `press_button`, so the button's words
    // match what a press does. With neither allowed, it is just a countdown.
    if (ad->can_close) {
        button.colour = {0.25f, 0.6f, 0.3f, 1};
        button.text = "Close";
    } else if (ad->can_skip) {
        button.colour = {0.35f, 0.35f, 0.4f, 1};
        button.text = fmt::format("Skip ({})", left);
    } else {
        button.colour = {0.2f, 0.2f, 0.24f, 1};
        button.text = ad->rewarded ? fmt::format("Reward in {}", left) : fmt::format("{}", left);
        button.text_colour = {0.75f, 0.75f, 0.8f, 1};
    }
    out.push_back(button);
    return out;
}

// Serves both a click on the button and the back key. While neither close nor skip is allowed, a
// press changes nothing and is not recorded.
void AdOverlay::press_button() {
    AdNetwork& net = AdNetwork::instance();
    const std::optional<AdOnScreen> ad = net.on_screen();
    if (!ad) return;
    auto answer = [](ControlEvent::Kind kind) { InputRecorder::note(ControlEvent{kind, 0, {}}); };
    if (ad->can_close) {
        answer(ControlEvent::Kind::ad_finish);
        net.finish();
    } else if (ad->can_skip) {
        answer(ControlEvent::Kind::ad_skip);
        net.skip();
    }
}

bool AdOverlay::back() {
    if (!covering()) return false;
    press_button();
    return true;
}

bool AdOverlay::click(glm::vec2 point, glm::ivec2 size) {
    AdNetwork& net = AdNetwork::instance();
    const std::optional<AdOnScreen> ad = net.on_screen();
    if (!ad) return false;
    // `size` must be the one given to `items`, or the rectangles tested are not those drawn.
    const Layout l = layout(size);
    // What the player did to the card is told to the input recorder, so a replay does it again.
    auto answer = [](ControlEvent::Kind kind) { InputRecorder::note(ControlEvent{kind, 0, {}}); };
    if (l.button.contains(point)) {
        press_button();
    } else if (l.picture.contains(point)) {
        answer(ControlEvent::Kind::ad_click);
        net.click();
    }
    // Clicks that hit neither part are taken too, so they do not reach the game behind the card.
    return true;
}

} // namespace th
