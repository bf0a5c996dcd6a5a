#pragma once
// Shorthands for assembling UI in scenes: canvases, panels, images, labels and buttons, placed
// by anchors in a reference resolution of 1280x720.
#include "platform/core/engine.h"
#include "platform/ui/binding.h"
#include "platform/ui/colour.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace th {

class Button;
class Image;
class TextLabel;
class UiIcon;

namespace ui {

/// A root canvas named `name` scaled from 1280x720 to the screen.
SceneObject& canvas(Engine& e, std::string name, int sort_order = 0);
/// A rectangle under `parent`: anchored at `anchor` (0..1 of the parent), pivot at its centre,
/// `offset` pixels from the anchor, `size` pixels large.
SceneObject& rect(Engine& e, SceneObject& parent, std::string name, glm::vec2 anchor,
                  glm::vec2 offset, glm::vec2 size);
/// A rectangle that fills its parent.
SceneObject& fill(Engine& e, SceneObject& parent, std::string name);
/// A plain coloured image on `object`.
Image& image(SceneObject& object, Colour colour);
/// A text label on `object` that shows `text` as it stands (numbers, names, read-outs that
/// behaviours rewrite).
TextLabel& label(SceneObject& object, std::string text, int font_size,
                 Colour colour = {1, 1, 1, 1});
/// A translated text label on `object`: `key` is its authored text, the English words, and each
/// time the label shows it reads the translation of the chosen language (every language file
/// under data/lang/ must hold `key`). Use it for every label that shows words.
TextLabel& caption(SceneObject& object, std::string key, int font_size,
                   Colour colour = {1, 1, 1, 1});
/// True when `text` holds a letter of some script: such a text is words, to be translated.
/// Digits, punctuation and signs (×, arrows, shapes) are not.
bool has_words(std::string_view text);
/// `caption` when `text` holds words, else `label` (digits and signs read the same everywhere).
TextLabel& words_or_label(SceneObject& object, std::string text, int font_size,
                          Colour colour = {1, 1, 1, 1});
/// A button with a background and a caption, calling `operation` on `target` when clicked. A
/// caption with words is translated (`caption`).
Button& button(Engine& e, SceneObject& parent, std::string name, std::string caption,
               glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, Behaviour* target = nullptr,
               std::string operation = {}, Arg argument = {});

/// Puts icon `name` (data/icons/NAME.svg) at the leading end of `element` (a button: its caption
/// moves over to the room left, on the other side while right to left), `side` units large (0:
/// by the element's height).
UiIcon& icon(SceneObject& element, std::string name, Colour tint = {1, 1, 1, 1}, float side = 0.0f);
/// Puts icon `name` just before a value label's number, outside its rectangle (a coin before a
/// price).
UiIcon& value_icon(SceneObject& label, std::string name, float side);
/// Mirrors `element`'s place in its parent while a right-to-left language is chosen; with
/// `flip_caption`, its caption is drawn flipped too (an arrow points the other way).
void mirror_in_rtl(SceneObject& element, bool flip_caption = false);
/// A horizontal bar that fills from the right while a right-to-left language is chosen.
void fill_in_reading_order(SceneObject& bar);

} // namespace ui
} // namespace th
