#pragma once
// An immediate-mode layer over the retained UI. A behaviour says each frame what it wants on the
// screen, between `begin` and `end`: boxes, labels and buttons, each with an id and a rectangle,
// and a button call answers whether that button was tapped since the last frame. The layer keeps
// one pooled element per call under a canvas of its own below the owner's object: the n-th call
// of a frame uses the n-th element, named after the call's id, so a frame that says the same
// things keeps the same objects and paths (scripts and players press them like any button), and
// later calls lie over earlier ones. Elements a frame does not ask for are hidden at its end.
//
// Rectangles are given in a design size (x to the right and y down from the top-left corner, as
// immediate-mode screens are drawn) and scaled to the screen on each axis, texts by the height;
// a design size of zero is the screen's own, in pixels.
#include "platform/core/handle.h"
#include "platform/ui/colour.h"
#include "platform/ui/text_label.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace th {

class SceneObject;

/// A rectangle in design units: the top-left corner and the size.
struct DesignRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

/// How a text is drawn.
struct TextStyle {
    int font_size = 24;
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlignment alignment = TextAlignment::middle_centre;
};

class ImmediateUi {
  public:
    /// The words of a caption key in the player's language; without one, captions show their key.
    using Translate = std::function<std::string(const std::string& key)>;

    /// A layer whose canvas object is named `name`, drawn with canvas sort order `sort_order`.
    explicit ImmediateUi(std::string name, glm::vec2 design_size = {1280.0f, 800.0f},
                         int sort_order = 50);

    /// Starts a frame under `owner` (the canvas object is made below it the first time).
    void begin(SceneObject& owner);
    /// A plain rectangle of `colour`; it takes pointers, so it covers what lies under it.
    /// A plain box; a translucent one is a see-through shade over what it covers.
    void box(std::string_view id, DesignRect r, Colour colour);
    /// A text shown as it stands (numbers, names).
    void label(std::string_view id, DesignRect r, std::string_view text,
               const TextStyle& style = {});
    /// A text of words: `key` passed through `translate`.
    void caption(std::string_view id, DesignRect r, std::string_view key,
                 const TextStyle& style = {});
    /// A button with the caption `key` (translated when `words`, else shown as it stands); true
    /// when it was tapped since the last frame.
    bool button(std::string_view id, DesignRect r, std::string_view key, Colour fill,
                const TextStyle& style = {}, bool words = true);
    /// Ends the frame: hides every element it did not ask for (the whole canvas when none).
    void end();

    /// The canvas object, once made.
    SceneObject* root() const { return root_.get(); }
    /// Elements shown by the last frame.
    size_t shown() const { return used_; }
    /// The design size scaled to the current screen: screen pixels per design unit on each axis.
    glm::vec2 scale() const;

    Translate translate;

  private:
    enum class Kind { box, text, button };
    struct Slot {
        ObjectHandle object;
        std::string id;
        Kind kind = Kind::box;
        std::string key;
        int seen_clicks = 0;
    };

    glm::vec2 design() const;
    Slot& take(std::string_view id, Kind kind, DesignRect r);
    void set_text(Slot& s, std::string_view key, bool words, const TextStyle& style);

    std::string name_;
    glm::vec2 design_size_;
    int sort_order_;
    ObjectHandle root_;
    std::vector<Slot> slots_;
    size_t used_ = 0;
    bool open_ = false;
};

} // namespace th
