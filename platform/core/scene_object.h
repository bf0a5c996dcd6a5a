#pragma once
// A scene object: name, tag, layer, active flag, parent and children, a transform and components.
#include "platform/core/component.h"
#include "platform/core/object_id.h"
#include "platform/core/transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace th {

class Engine;

class SceneObject {
  public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    /// Changes the tag; lookups by tag follow at once.
    void set_tag(std::string tag);
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    /// Active itself and every parent active, in the running world.
    bool active_in_hierarchy() const { return in_hierarchy_; }
    /// Shows or hides this object and its children (lifecycle runs at once).
    void set_active(bool active);

    SceneObject* parent() const { return parent_; }
    /// The topmost parent (this object when it has none).
    SceneObject& root();
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    /// The direct child with this name, or null.
    SceneObject* child(std::string_view name) const;
    /// The object at a '/'-separated path of names below this one, or null.
    SceneObject* find_path(std::string_view path);
    /// Moves under `parent` (null: a root of the active scene), keeping the world position.
    void set_parent(SceneObject* parent, bool keep_world = true);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Attaches a new component; a behaviour on an active object is created and shown at once.
    template <class T, class... A> T& add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// The first component of exactly class T, else the first that derives from T, or null.
    template <class T> T* get() const {
        // The exact class is found by its key; a base class by what each class is known to be.
        if constexpr (requires { T::static_type_name(); }) {
            for (const auto& c : components_)
                if (c->type_key() == type_key_of<T>()) return static_cast<T*>(c.get());
            if constexpr (std::is_final_v<T>) return nullptr; // nothing derives from it
        }
        for (const auto& c : components_)
            if (auto* t = component_cast<T>(c.get())) return t;
        return nullptr;
    }
    /// The first T on this object or below it (objects active in the hierarchy only, unless
    /// `include_hidden`).
    template <class T> T* get_in_children(bool include_hidden = false) {
        if (include_hidden || in_hierarchy_ || !live_)
            if (T* t = get<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->get_in_children<T>(include_hidden)) return t;
        return nullptr;
    }
    /// Every T on this object and below it.
    template <class T> void get_all_in_children(std::vector<T*>& out, bool include_hidden = false) {
        if (include_hidden || in_hierarchy_ || !live_)
            for (const auto& c : components_)
                if (auto* t = component_cast<T>(c.get())) out.push_back(t);
        for (const auto& ch : children_)
            ch->get_all_in_children<T>(out, include_hidden);
    }
    /// The first T on this object or any parent.
    template <class T> T* get_in_parents() {
        for (SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Marked for destruction at the end of this frame.
    bool pending_destroy() const { return pending_destroy_; }
    /// Kept across scene loads.
    bool kept() const { return root_of_const().kept_; }

  public:
    /// The engine this object lives in.
    Engine& engine() const { return *engine_; }

  private:
    friend class Engine;
    friend class Behaviour;
    SceneObject(Engine& engine, std::string name);
    void attach(std::unique_ptr<Component> c);
    const SceneObject& root_of_const() const;

    Engine* engine_;
    ObjectId id_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool active_self_ = true;
    bool in_hierarchy_ = false; // live and active with every parent
    bool live_ = false;         // attached to the running world (not still being assembled)
    bool pending_destroy_ = false;
    bool kept_ = false; // roots only
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

inline Transform& Component::transform() const {
    return object_->transform();
}

} // namespace th
