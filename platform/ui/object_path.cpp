/*
 * Climbs the parent links from the object to its root, then joins the collected names in reverse
 * so that the root comes first.
 */
#include "platform/ui/object_path.h"

#include "platform/core/scene_object.h"

#include <vector>

namespace th {

std::string object_path(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->parent())
        chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name();
    }
    return path;
}

} // namespace th
