/*
 * Searches objects for a behaviour by operation name, on one object or down a tree, and plays a
 * clip on an object that may lack a source.
 */
#include "platform/kit/kit_lookup.h"

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace th {

Behaviour* behaviour_offering(SceneObject& object, std::string_view name) {
    for (const auto& c : object.components())
        if (Behaviour* b = c->as_behaviour())
            if (b->operations().find(name)) return b;
    return nullptr;
}

void play_on(SceneObject* object, const ClipRef& clip) {
    // A missing object, clip or audio source just means silence, so callers need not check first.
    if (!object || !clip) return;
    if (AudioSource* source = object->get<AudioSource>()) source->play_one_shot(clip);
}

Behaviour* behaviour_offering_in_tree(SceneObject& root, std::string_view name) {
    // Returning here skips the whole branch: nothing below an inactive object is searched.
    if (!root.active_in_hierarchy()) return nullptr;
    // The object itself is tried before its children, and each child's branch is finished before
    // the next child, so the first match in tree order wins.
    if (Behaviour* b = behaviour_offering(root, name)) return b;
    for (const auto& child : root.children())
        if (Behaviour* b = behaviour_offering_in_tree(*child, name)) return b;
    return nullptr;
}

} // namespace th
