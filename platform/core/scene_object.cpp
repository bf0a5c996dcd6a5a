/*
 * Keeps an object's own state and leaves the consequences to the engine, which holds the
 * operations that move a tree or switch it on and off. The flag active_self_ is this object's own
 * setting, while in_hierarchy_ also depends on its parents, so set_active and set_parent look at
 * the parent before asking for activation. Lookups by path and the search for the root just follow
 * the tree's pointers.
 */
#include "platform/core/scene_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace th {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::set_tag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    // The old tag is passed along because tag_ already holds the new one.
    if (in_hierarchy_) engine_->retag(*this, old);
}

void SceneObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    if (!live_) return;
    if (active) {
        // Under a parent that is not active in the hierarchy, only the flag changes.
        if (!parent_ || parent_->in_hierarchy_) engine_->activate_tree(*this);
    } else {
        engine_->deactivate_tree(*this);
    }
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

const SceneObject& SceneObject::root_of_const() const {
    const SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

SceneObject* SceneObject::find_path(std::string_view path) {
    SceneObject* o = this;
    while (o && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Empty parts are skipped, so "/a//b" finds the same object as "a/b", and an empty path
        // gives this object.
        if (!part.empty()) o = o->child(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return o;
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so an object cannot become its own parent either.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) {
            log_error("'{}' cannot be put under its own child '{}'", name_, parent->name_);
            return;
        }
    // Read before detaching, since both are worked out through the old parent.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    engine_->adopt(engine_->detach(*this), parent);
    transform_.mark_dirty();
    if (!parent) kept_ = false;
    if (keep_world) {
        transform_.set_position(pos);
        transform_.set_rotation(rot);
    }
    const bool should = live_ && active_self_ && (!parent || parent->in_hierarchy_);
    if (should && !in_hierarchy_) engine_->activate_tree(*this);
    if (!should && in_hierarchy_) engine_->deactivate_tree(*this);
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->on_attached(*this, ref);
}

} // namespace th
