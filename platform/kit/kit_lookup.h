#pragma once
// How the kit reaches the game without knowing it: behaviours found by the operations they offer.
#include "platform/audio/audio_clip.h"

#include <string_view>

namespace th {

class Behaviour;
class SceneObject;

/// The first behaviour of `object` that offers the operation `name`, or null.
Behaviour* behaviour_offering(SceneObject& object, std::string_view name);
/// Plays `clip` once on the audio source of `object`, if both are there.
void play_on(SceneObject* object, const ClipRef& clip);
/// The first behaviour on `root` or below it, in tree order, that offers `name`; objects that are
/// not active in the hierarchy are skipped. Null when none does.
Behaviour* behaviour_offering_in_tree(SceneObject& root, std::string_view name);

} // namespace th
