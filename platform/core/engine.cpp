/*
 * Runs the scene: it owns the tree of objects, drives behaviours through their lifecycle and
 * advances one frame per call of step. Showing a behaviour puts it in a waiting list, the next
 * step moves it to the frame lists, and hiding it takes it out at once. Callbacks may create, hide
 * or destroy things while a list is being walked, so lists are walked by index, removed entries
 * become null, and destruction and scene switches requested in a frame wait for its end. Routines
 * and deferred calls follow the same pattern: they are marked as ended first and swept later.
 */
#include "platform/core/engine.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

#include <algorithm>
#include <exception>

namespace th {

namespace {
// The engine made last; Time reads its clock from here and falls back to fixed values when there
// is none.
Engine* g_current = nullptr;
const std::vector<SceneObject*> no_objects;

template <class T> void erase_value(std::vector<T>& v, const T& x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}
} // namespace

// A new engine becomes the current one and remembers the one before it. The destructor puts that
// one back, so nested engines have to end in the reverse order of their creation.
Engine::Engine(EngineLimits limits) : limits_(limits), previous_(g_current) {
    static uint64_t engines = 0;
    serial_ = ++engines;
    g_current = this;
}

Engine::~Engine() {
    // Destruction callbacks may create objects; a bound keeps teardown finite.
    for (size_t guard = object_count_ + 1000; !roots_.empty() && guard > 0; --guard)
        destroy_now(*roots_.back());
    // Whatever the bounded loop left over is dropped here, before the routine frames and before
    // the previous engine becomes current again.
    roots_.clear();
    for (RoutineEntry& r : routines_)
        if (r.h) r.h.destroy();
    routines_.clear();
    g_current = previous_;
}

Engine& Engine::current() {
    return *g_current;
}
bool Engine::exists() {
    return g_current != nullptr;
}

// Objects ------------------------------------------------------------------------------------

SceneObject& Engine::create_object(std::string name, SceneObject* parent) {
    // The object stays at the same address when its ownership moves into the tree, so the
    // reference taken below remains valid after adopt.
    std::unique_ptr<SceneObject> o(new SceneObject(*this, std::move(name)));
    o->id_ = ObjectSlots::issue(o.get());
    SceneObject& ref = *o;
    ++object_count_;
    // An object made during an assembly, or under a parent that is not live yet, gets no callbacks
    // now. It waits in assembled_ until end_assembly makes the whole batch live.
    ref.live_ = assembling_ == 0 && (!parent || parent->live_);
    if (!ref.live_) assembled_.emplace_back(&ref);
    adopt(std::move(o), parent);
    if (ref.live_ && (!parent || parent->in_hierarchy_)) activate_tree(ref);
    return ref;
}

// Closes one level of assembly; work happens when the outermost level ends. The batch is moved out
// first, so objects assembled by the callbacks below collect in a fresh list.
void Engine::end_assembly() {
    if (--assembling_ > 0) return;
    std::vector<ObjectHandle> batch = std::move(assembled_);
    assembled_.clear();
    std::vector<SceneObject*> tops;
    // The tops have to be picked before anything is marked live. With a new root A and its child
    // B, B's parent is not live yet, so A alone is a top and activate_tree reaches B through it.
    // Picked after the marking, B would count as a top too.
    for (const ObjectHandle& h : batch)
        if (SceneObject* o = h.get())
            if (!o->parent_ || o->parent_->live_) tops.push_back(o);
    for (const ObjectHandle& h : batch)
        if (SceneObject* o = h.get()) o->live_ = true;
    // Activating an earlier top runs callbacks that may switch off or move a later one, so its
    // state is tested again here.
    for (SceneObject* o : tops)
        if (ObjectSlots::resolve(o->id_) == o && o->active_self_ &&
            (!o->parent_ || o->parent_->in_hierarchy_))
            activate_tree(*o);
}

// The object stays in the tree until destroy_pending runs; a second request for it is ignored.
void Engine::destroy(SceneObject& object) {
    if (object.pending_destroy_) return;
    object.pending_destroy_ = true;
    to_destroy_.emplace_back(&object);
}

void Engine::keep_across_loads(SceneObject& object) {
    // The mark goes on the root, so the whole tree around the object survives a scene switch.
    object.root().kept_ = true;
}

// Builds a new list with the kept roots last. Being a copy, it can be walked while the roots
// themselves change.
std::vector<SceneObject*> Engine::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_)
        if (!r->kept_) out.push_back(r.get());
    for (const auto& r : roots_)
        if (r->kept_) out.push_back(r.get());
    return out;
}

// Matches the first part of the path against the roots and leaves the rest to the object: "/a/b/c"
// looks for "b/c" under a root named "a". Where several roots share the name, they are tried in
// turn until one has the rest.
SceneObject* Engine::find_path(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (SceneObject* r : roots())
        if (r->name() == first)
            if (SceneObject* o = r->find_path(rest)) return o;
    return nullptr;
}

// Takes the object out of its owner's list and hands the ownership to the caller. The object must
// be in its parent's children, or in roots_ when it has no parent, because the search result is
// used as it is.
std::unique_ptr<SceneObject> Engine::detach(SceneObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
    std::unique_ptr<SceneObject> up = std::move(*it);
    list.erase(it);
    o.parent_ = nullptr;
    ++structure_revision_;
    return up;
}

void Engine::adopt(std::unique_ptr<SceneObject> o, SceneObject* parent) {
    o->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(o));
    ++structure_revision_;
}

// Lifecycle ----------------------------------------------------------------------------------

void Engine::activate_tree(SceneObject& o) {
    if (o.in_hierarchy_ || !o.live_) return;
    o.in_hierarchy_ = true;
    index_object(o);
    // All components are indexed before the first callback, so a behaviour can already find its
    // siblings by type while it is being created.
    for (auto& c : o.components_)
        index_component(*c);
    // The size is read anew on each pass because a callback may attach components. Those were
    // already created by on_attached, which is why created_ and shown_ are tested here.
    for (size_t i = 0; i < o.components_.size() && o.in_hierarchy_; ++i) {
        Behaviour* b = o.components_[i]->as_behaviour();
        if (!b) continue;
        // A disabled behaviour is created too; it is just not shown.
        if (!b->created_) create_behaviour(*b);
        if (o.in_hierarchy_ && b->enabled_ && !b->shown_) show(*b);
    }
    if (!o.in_hierarchy_) return;
    // Callbacks may add, remove or move children, so the walk uses a copy and skips a child that
    // has meanwhile got another parent.
    std::vector<SceneObject*> kids;
    kids.reserve(o.children_.size());
    for (auto& c : o.children_)
        kids.push_back(c.get());
    for (SceneObject* c : kids)
        if (o.in_hierarchy_ && c->parent_ == &o && c->active_self_) activate_tree(*c);
}

void Engine::deactivate_tree(SceneObject& o) {
    if (!o.in_hierarchy_) return;
    // Cleared before the callbacks, so that a nested call for the same object returns at once and
    // active_and_enabled is already false in on_hidden.
    o.in_hierarchy_ = false;
    unindex_object(o);
    for (auto& c : o.components_)
        unindex_component(*c);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Behaviour* b = o.components_[i]->as_behaviour();
        if (!b) continue;
        if (b->shown_) hide(*b);
        // Hiding the object ends its routines for good; showing it again does not resume them.
        // Disabling a single behaviour goes through hide alone and leaves its routines running.
        if (b->routine_count_ > 0) stop_routines_of(*b);
    }
    std::vector<SceneObject*> kids;
    kids.reserve(o.children_.size());
    for (auto& c : o.children_)
        kids.push_back(c.get());
    for (SceneObject* c : kids)
        if (c->parent_ == &o) deactivate_tree(*c);
}

// On a hidden object the component just waits: activate_tree indexes and creates it when the
// object is first shown.
void Engine::on_attached(SceneObject& o, Component& c) {
    ++structure_revision_;
    if (!o.in_hierarchy_) return;
    index_component(c);
    if (Behaviour* b = c.as_behaviour()) {
        create_behaviour(*b);
        if (o.in_hierarchy_ && b->enabled_ && !b->shown_) show(*b);
    }
}

void Engine::create_behaviour(Behaviour& b) {
    // Set before on_created runs, so that a callback leading back here does not create the
    // behaviour twice. The steps and the table are cached first as well, since show and
    // send_message rely on them.
    b.created_ = true;
    b.steps_ = b.steps();
    b.table_ = &b.operations();
    b.on_created();
}

void Engine::show(Behaviour& b) {
    b.shown_ = true;
    // The first frame happens once in a behaviour's life: after hiding and showing again, started_
    // is still true and just the frame lists are joined.
    const bool wants_first = (b.steps_ & step_first_frame) && !b.started_;
    const bool wants_lists = (b.steps_ & (step_frame | step_after_frame)) != 0;
    if (!wants_first) b.started_ = true; // nothing to run first: it counts as started
    // A behaviour shown in the middle of a frame waits in joiners_ until the next step, so the
    // lists being walked do not grow.
    if ((wants_first || wants_lists) && b.joiner_index_ < 0) {
        b.joiner_index_ = static_cast<int32_t>(joiners_.size());
        joiners_.push_back(&b);
    }
    b.on_shown();
}

void Engine::hide(Behaviour& b) {
    b.shown_ = false;
    // Off the lists before the callback, so that a behaviour shown again from within on_hidden can
    // queue up afresh.
    remove_from_lists(b);
    b.on_hidden();
}

void Behaviour::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On a hidden object the flag alone changes; activate_tree reads it later.
    if (!object().in_hierarchy_) return;
    Engine& e = *object().engine_;
    if (enabled) {
        if (!created_) e.create_behaviour(*this);
        // on_created may have disabled the behaviour, hidden its object or already shown it, so
        // all three are tested again.
        if (enabled_ && object().in_hierarchy_ && !shown_) e.show(*this);
    } else if (shown_) {
        e.hide(*this);
    }
}

bool Behaviour::active_and_enabled() const {
    return enabled_ && object().in_hierarchy_;
}

// Indexes ------------------------------------------------------------------------------------

void Engine::index_object(SceneObject& o) {
    if (!o.tag_.empty()) by_tag_[o.tag_].push_back(&o);
}

void Engine::unindex_object(SceneObject& o) {
    if (o.tag_.empty()) return;
    auto it = by_tag_.find(std::string_view(o.tag_));
    if (it != by_tag_.end()) erase_value(it->second, &o);
}

// Moves an object between tag lists. Its tag_ must already hold the new tag, because index_object
// reads it from there; the old one is passed in to find the list to leave.
void Engine::retag(SceneObject& o, const std::string& old_tag) {
    if (!old_tag.empty()) {
        auto it = by_tag_.find(std::string_view(old_tag));
        if (it != by_tag_.end()) erase_value(it->second, &o);
    }
    index_object(o);
}

void Engine::index_component(Component& c) {
    // type_index_ doubles as the sign of being listed, so indexing twice adds no second entry.
    if (c.type_index_ >= 0) return;
    ++lookup_revision_;
    const size_t n = static_cast<size_t>(c.type_key()->number_of());
    if (by_type_.size() <= n) by_type_.resize(n + 1);
    auto& list = by_type_[n];
    c.type_index_ = static_cast<int32_t>(list.size());
    list.push_back(&c);
}

void Engine::unindex_component(Component& c) {
    if (c.type_index_ < 0) return;
    ++lookup_revision_;
    auto& list = by_type_[static_cast<size_t>(c.type_key()->number_of())];
    // Swap with the last: the order of a lookup by type carries no meaning.
    Component* last = list.back();
    // Removing A from [A, B, C] gives [C, B], and C's index changes from 2 to 0. When c is itself
    // the last entry, these writes hit c, which is why its index is reset to -1 after them.
    list[c.type_index_] = last;
    last->type_index_ = c.type_index_;
    list.pop_back();
    c.type_index_ = -1;
}

const std::vector<Component*>& Engine::no_components() {
    static const std::vector<Component*> none;
    return none;
}

// Returns the object that has been in the tag's list longest, as removal keeps the order of the
// others. Hidden objects are taken off the list by deactivate_tree.
SceneObject* Engine::find_with_tag(std::string_view tag) const {
    auto it = by_tag_.find(tag);
    return it == by_tag_.end() || it->second.empty() ? nullptr : it->second.front();
}

// The reference is to the engine's own list, which changes as objects are shown, hidden or
// retagged. A caller that does such things while walking it needs a copy.
const std::vector<SceneObject*>& Engine::find_all_with_tag(std::string_view tag) const {
    auto it = by_tag_.find(tag);
    return it == by_tag_.end() ? no_objects : it->second;
}

// Messages -----------------------------------------------------------------------------------

bool Engine::wrong_kind(const Behaviour& b, const Operation& op, const Arg& arg) {
    log_error("{} on '{}': operation '{}' takes {}, not {}", b.type_name(), b.object().name(),
              op.name, arg_kind_name(op.kind), arg_kind_name(arg.kind()));
    return false;
}

inline bool Engine::run_operation(Behaviour& b, const Operation& op, const Arg& arg) {
    // Kinds must match exactly; an int is not turned into a float for an operation that takes one.
    if (op.kind != arg.kind()) [[unlikely]]
        return wrong_kind(b, op, arg);
    if (op.starts_routine)
        start_routine(b, op.call(b, arg));
    else
        op.run(b, arg);
    return true;
}

void Engine::send_message(SceneObject& object, const char* text, size_t length, uint64_t hash,
                          const Arg& arg) {
    if (!object.in_hierarchy_) return;
    const OpName name(std::string_view(text, length), hash);
    // An operation may attach a component and so reallocate the list, hence the index and the size
    // read on each pass.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (!c->is_behaviour()) continue;
        Behaviour* b = static_cast<Behaviour*>(c);
        // Every behaviour of an object active in the hierarchy has been created, so its table is
        // kept.
        const OperationTable& table = b->table_ ? *b->table_ : b->operations();
        if (const Operation* op = table.find(name)) run_operation(*b, *op, arg);
    }
}

bool Behaviour::call(std::string_view name, const Arg& arg) {
    const Operation* op = operations().find(name);
    if (!op) {
        log_error("{} on '{}': no operation '{}'", type_name(), object().name(), name);
        return false;
    }
    return object().engine_->run_operation(*this, *op, arg);
}

// The event runs in the next step, after the waiting behaviours have joined the lists and before
// the first-frame callbacks. When posted by an event, it waits one more frame.
void Engine::post(std::function<void()> event) {
    posted_.push_back(std::move(event));
}

// Frame --------------------------------------------------------------------------------------

void Engine::join_lists() {
    for (Behaviour* b : joiners_) {
        if (!b) continue;
        // Cleared first, so that the behaviour can queue again if it is hidden and shown later in
        // this frame.
        b->joiner_index_ = -1;
        if (!b->shown_) continue;
        if (!b->started_) firsts_.push_back(b);
        if ((b->steps_ & step_frame) && b->frame_index_ < 0) {
            b->frame_index_ = static_cast<int32_t>(frame_list_.size());
            frame_list_.push_back(b);
        }
        if ((b->steps_ & step_after_frame) && b->after_index_ < 0) {
            b->after_index_ = static_cast<int32_t>(after_list_.size());
            after_list_.push_back(b);
        }
    }
    joiners_.clear();
}

// Entries are set to null instead of erased because a list may be in the middle of a walk, and
// erasing would shift the positions other behaviours have stored. The dirty flags ask step to
// close the gaps at its end.
void Engine::remove_from_lists(Behaviour& b) {
    if (b.joiner_index_ >= 0) {
        joiners_[b.joiner_index_] = nullptr;
        b.joiner_index_ = -1;
    }
    if (b.frame_index_ >= 0) {
        frame_list_[b.frame_index_] = nullptr;
        b.frame_index_ = -1;
        frame_dirty_ = true;
    }
    if (b.after_index_ >= 0) {
        after_list_[b.after_index_] = nullptr;
        b.after_index_ = -1;
        after_dirty_ = true;
    }
}

// Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C], and C's stored index
// goes from 2 to 1.
void Engine::compact(std::vector<Behaviour*>& list, int32_t Behaviour::*index) {
    size_t w = 0;
    for (Behaviour* b : list)
        if (b) {
            b->*index = static_cast<int32_t>(w);
            list[w++] = b;
        }
    list.resize(w);
}

// Runs one frame in a fixed order: joining, posted events, first frames, every-frame work,
// routines, deferred calls, after-frame work, destruction, scene loads. Later stages see what
// earlier ones did in the same frame.
void Engine::step(float real_seconds) {
    if (in_frame_) {
        log_error("a frame was started inside a frame; ignored");
        return;
    }
    in_frame_ = true;
    ++frame_;
    if (real_seconds < 0.0f) real_seconds = 0.0f;
    real_step_ = real_seconds;
    real_time_ += real_seconds;
    // Real time takes the full step, while game time advances by a step capped at max_frame_time,
    // so a long pause does not make the game leap. Below the cap, a step of 0.02 at scale 0.5
    // moves time_ by 0.01.
    unscaled_delta_ = std::min(real_seconds, Time::max_frame_time);
    delta_ = unscaled_delta_ * scale_;
    time_ += delta_;

    join_lists();

    if (!posted_.empty()) {
        // Moved out before running, because an event that posts another one would otherwise change
        // the list under the loop.
        std::vector<std::function<void()>> events = std::move(posted_);
        posted_.clear();
        for (auto& e : events)
            e();
    }

    for (size_t i = 0; i < firsts_.size(); ++i) {
        Behaviour* b = firsts_[i];
        // An entry may have been hidden since it joined, or be started already, so both are tested
        // just before the call.
        if (b->shown_ && !b->started_) {
            b->started_ = true;
            b->on_first_frame();
        }
    }
    firsts_.clear();
    scene_started_ = true;

    for (size_t i = 0, n = frame_list_.size(); i < n; ++i)
        if (Behaviour* b = frame_list_[i]) b->on_frame();

    run_routines();
    run_deferred_calls();

    for (size_t i = 0, n = after_list_.size(); i < n; ++i)
        if (Behaviour* b = after_list_[i]) b->on_after_frame();

    destroy_pending();
    advance_loads();

    // Done after all walks are over, as compacting changes the positions they use.
    if (frame_dirty_) compact(frame_list_, &Behaviour::frame_index_);
    if (after_dirty_) compact(after_list_, &Behaviour::after_index_);
    frame_dirty_ = after_dirty_ = false;
    in_frame_ = false;
}

// Destruction --------------------------------------------------------------------------------

void Engine::destroy_pending() {
    // Destroyed behaviours may destroy others; a bounded number of rounds stops a chain reaction.
    for (int round = 0; round < 64 && !to_destroy_.empty(); ++round) {
        // Requests made by the callbacks collect in the emptied list and are taken up by the next
        // round. An object that went with its parent earlier in the batch no longer resolves and
        // is skipped.
        std::vector<ObjectHandle> batch = std::move(to_destroy_);
        to_destroy_.clear();
        for (const ObjectHandle& h : batch)
            if (SceneObject* o = h.get()) destroy_now(*o);
    }
    if (!to_destroy_.empty())
        log_error("destruction keeps causing more destruction; the rest waits a frame");
}

void Engine::destroy_now(SceneObject& o) {
    o.pending_destroy_ = true;
    // Hiding comes first, so on_hidden runs before on_destroyed, and the routines of the tree are
    // marked as stopped before the sweep below.
    deactivate_tree(o);
    std::vector<Behaviour*> created;
    std::vector<SceneObject*> stack{&o};
    // Collects the created behaviours of the whole tree before any callback runs. A behaviour that
    // was never created gets no on_destroyed. Marking each object as pending makes later destroy
    // calls on it do nothing.
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        s->pending_destroy_ = true;
        for (auto& c : s->components_)
            if (Behaviour* b = c->as_behaviour(); b && b->created_) created.push_back(b);
        for (auto& ch : s->children_)
            stack.push_back(ch.get());
    }
    // All objects of the tree still exist during these callbacks; ids and memory go afterwards.
    for (Behaviour* b : created) {
        remove_from_lists(*b);
        b->on_destroyed();
    }
    // Drop the coroutine frames of stopped routines before their owners go.
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (r.owner) return false;
        r.h.destroy();
        return true;
    });
    // Ids are released before the memory, so that handles stop resolving before the objects are
    // gone.
    release_ids(o);
    std::unique_ptr<SceneObject> up = detach(o);
    up.reset();
}

void Engine::release_ids(SceneObject& o) {
    for (auto& c : o.children_)
        release_ids(*c);
    if (o.in_hierarchy_) deactivate_tree(o); // re-activated by a destruction callback
    for (auto& c : o.components_)
        if (Behaviour* b = c->as_behaviour()) remove_from_lists(*b);
    ObjectSlots::release(o.id_);
    --object_count_;
}

// Scenes -------------------------------------------------------------------------------------

void Engine::register_scene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::has_scene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

// Notes the wish; the switch happens in advance_loads. A later request replaces an earlier one, of
// either kind.
void Engine::load_scene(std::string_view name) {
    if (!has_scene(name)) {
        log_error("no scene named '{}'; staying in '{}'", name, active_scene_);
        return;
    }
    pending_load_.reset();
    pending_scene_ = std::string(name);
}

std::shared_ptr<SceneLoad> Engine::load_scene_async(std::string_view name) {
    if (!has_scene(name)) {
        log_error("no scene named '{}'; staying in '{}'", name, active_scene_);
        return nullptr;
    }
    pending_scene_.clear();
    pending_load_ = std::make_shared<SceneLoad>(std::string(name));
    return pending_load_;
}

void Engine::reload_scene() {
    load_scene(active_scene_);
}

// Switches at once when called between frames. Inside a frame the callers up the stack may belong
// to the old scene, so the switch waits for the frame's end.
void Engine::start_scene(std::string_view name) {
    if (in_frame_) {
        load_scene(name);
        return;
    }
    if (!has_scene(name)) {
        log_error("no scene named '{}'; staying in '{}'", name, active_scene_);
        return;
    }
    switch_scene(std::string(name));
}

void Engine::advance_loads() {
    if (pending_load_) {
        SceneLoad& l = *pending_load_;
        // Loading takes three frames, then holds at exactly 0.9 until the switch is allowed.
        l.progress_ = std::min(0.9f, l.progress_ + 0.3f);
        // Adding 0.3 repeatedly may not land exactly on 0.9, and the test below compares for
        // equality.
        if (l.progress_ > 0.89f) l.progress_ = 0.9f;
        if (l.progress_ == 0.9f && l.allow_switch_) {
            // Taken out of the member before the switch, because the scene's builder may ask for
            // another load and overwrite it.
            std::shared_ptr<SceneLoad> done = std::move(pending_load_);
            pending_load_.reset();
            switch_scene(done->scene_);
            done->progress_ = 1.0f;
            done->done_ = true;
        }
    }
    if (!pending_scene_.empty()) {
        // Copied out and cleared first, so that a scene requested by the builder of this one stays
        // pending for the next frame.
        std::string name = std::move(pending_scene_);
        pending_scene_.clear();
        switch_scene(name);
    }
}

// The old scene is destroyed completely, callbacks included, before the new one is built. The
// callers have checked that the name is registered, so the builder is run without another test.
void Engine::switch_scene(const std::string& name) {
    for (SceneObject* r : roots())
        if (!r->kept_) destroy(*r);
    destroy_pending();
    active_scene_ = name;
    scene_started_ = false;
    auto it = scenes_.find(name);
    Assembly assembly(*this);
    // A builder that throws leaves behind what it had made so far, under the new scene's name;
    // nothing is rolled back.
    try {
        it->second(*this);
    } catch (const std::exception& e) {
        log_error("scene '{}' could not be assembled: {}", name, e.what());
    }
}

// Templates ----------------------------------------------------------------------------------

void Engine::register_template(SceneTemplate t) {
    // The name is copied out first because the template is moved into the same statement that
    // needs the key.
    std::string name = t.name;
    templates_[std::move(name)] = std::move(t);
}

const SceneTemplate* Engine::find_template(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

SceneObject* Engine::instantiate(const SceneTemplate& t, const glm::vec3& position,
                                 const glm::quat& rotation) {
    if (!t) {
        log_error("cannot copy template '{}': it has no content", t.name);
        return nullptr;
    }
    Assembly assembly(*this);
    SceneObject& root = t.build(*this);
    root.transform().set_position(position);
    root.transform().set_rotation(rotation);
    return &root;
}

SceneObject* Engine::instantiate(std::string_view name, const glm::vec3& position,
                                 const glm::quat& rotation) {
    const SceneTemplate* t = find_template(name);
    if (!t) {
        log_error("no template named '{}'", name);
        return nullptr;
    }
    return instantiate(*t, position, rotation);
}

// Routines and deferred calls ----------------------------------------------------------------

bool Engine::count_new(const Behaviour& owner, const char* what) {
    if (new_this_frame_frame_ != frame_) {
        new_this_frame_frame_ = frame_;
        new_this_frame_ = 0;
        storm_logged_ = false;
    }
    if (++new_this_frame_ <= limits_.max_new_per_frame) return true;
    if (!storm_logged_) {
        log_error("runaway: more than {} routines and deferred calls started in one frame ({} by "
                  "{} on '{}'); "
                  "the rest are refused until the next frame",
                  limits_.max_new_per_frame, what, owner.type_name(), owner.object().name());
        storm_logged_ = true;
    }
    return false;
}

// Returns 0 when the routine is empty, the object is hidden or the frame's limit is reached.
RoutineId Engine::start_routine(Behaviour& owner, Routine r) {
    if (!r) return 0;
    if (!owner.object().in_hierarchy_) {
        log_warning("{} on '{}': routine not started, the object is hidden", owner.type_name(),
                    owner.object().name());
        return 0;
    }
    if (!count_new(owner, "routine")) return 0;
    const RoutineId id = next_routine_++;
    Routine::handle_type h = r.release();
    const size_t index = routines_.size();
    // Listed before the first resume, so that the routine can already be stopped by the code it
    // runs.
    routines_.push_back({id, &owner, owner.object().id(), h});
    ++owner.routine_count_;
    h.resume(); // runs up to its first wait, as part of the call that started it
    // Looked up again by index, as the routine may have started others and made the list
    // reallocate. A null owner means it was stopped while running, and the count has already been
    // lowered.
    RoutineEntry& e = routines_[index];
    if (h.done() && e.owner) {
        --e.owner->routine_count_;
        e.owner = nullptr;
    }
    return id;
}

// Acts on the owner's own routines alone. The frame is kept for now because a routine may be
// stopping itself, and a coroutine must not be destroyed while it runs.
void Engine::stop_routine(Behaviour& owner, RoutineId id) {
    for (RoutineEntry& e : routines_)
        if (e.id == id && e.owner == &owner) {
            --owner.routine_count_;
            e.owner = nullptr; // swept once it is safe to drop the frame
        }
}

void Engine::stop_routines_of(Behaviour& owner) {
    for (RoutineEntry& e : routines_)
        if (e.owner == &owner) {
            --owner.routine_count_;
            e.owner = nullptr;
        }
}

// Waits hold absolute end points, not time left. A scaled wait stands still while the time scale
// is 0, a real one does not. A condition wait without a condition is over at once.
bool Engine::wait_over(const RoutineWait& w) const {
    switch (w.kind) {
    case RoutineWait::Kind::none:
        return true;
    case RoutineWait::Kind::scaled:
        return time_ >= w.until;
    case RoutineWait::Kind::real:
        return real_time_ >= w.until;
    case RoutineWait::Kind::frames:
        return frame_ >= w.frame;
    case RoutineWait::Kind::condition:
        return !w.condition || w.condition();
    }
    return true;
}

void Engine::run_routines() {
    // Only routines that existed when this step began are resumed; entries are only appended
    // during the walk, so indices stay valid.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!routines_[i].owner) continue;
        if (!ObjectSlots::resolve(routines_[i].owner_object)) {
            // The owner has gone with its object, so its routine count must not be touched here.
            routines_[i].owner = nullptr;
            continue;
        }
        if (!wait_over(routines_[i].h.promise().wait)) continue;
        if (!routines_[i].owner) continue; // the condition stopped it
        Routine::handle_type h = routines_[i].h;
        h.resume();
        RoutineEntry& e = routines_[i];
        if (h.done() && e.owner) {
            --e.owner->routine_count_;
            e.owner = nullptr;
        }
    }
    // No routine is running at this point, so the frames of finished and stopped ones can be
    // destroyed.
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (r.owner) return false;
        r.h.destroy();
        return true;
    });
}

RoutineId Behaviour::start_routine(Routine routine) {
    return object().engine_->start_routine(*this, std::move(routine));
}

RoutineId Behaviour::start_routine(std::string_view name) {
    const Operation* op = operations().find(name);
    // Starting by name passes no argument, so an operation that takes one is turned down like an
    // unknown name.
    if (!op || !op->starts_routine || op->kind != ArgKind::none) {
        log_error("{} on '{}': no routine '{}'", type_name(), object().name(), name);
        return 0;
    }
    return start_routine(op->call(*this, Arg()));
}

void Behaviour::stop_routine(RoutineId id) {
    object().engine_->stop_routine(*this, id);
}
void Behaviour::stop_all_routines() {
    object().engine_->stop_routines_of(*this);
}

void Engine::invoke(Behaviour& owner, std::string_view name, float delay, float period) {
    const Operation* op = owner.operations().find(name);
    if (!op) {
        log_error("{} on '{}': no operation '{}' to call later", owner.type_name(),
                  owner.object().name(), name);
        return;
    }
    if (op->kind != ArgKind::none) {
        log_error("{} on '{}': operation '{}' takes {} and cannot be called later",
                  owner.type_name(), owner.object().name(), name, arg_kind_name(op->kind));
        return;
    }
    if (!count_new(owner, "deferred call")) return;
    // Due times are in scaled time, and a negative delay counts as 0. Such a call made in on_frame
    // still runs in the same frame; made in on_after_frame, it runs in the next. The number from
    // next_call_ orders calls that fall due together.
    calls_.push_back({next_call_++, &owner, owner.object().id(), op, time_ + std::max(0.0f, delay),
                      period, false});
}

// Marks the calls and leaves them in place, since run_deferred_calls may be working through
// positions in this list; it erases them when done.
void Engine::cancel_invoke(Behaviour& owner, std::string_view name, bool all) {
    for (DeferredCall& c : calls_)
        if (c.owner == &owner && (all || c.op->name == name)) c.cancelled = true;
}

bool Engine::is_invoking(const Behaviour& owner, std::string_view name) const {
    for (const DeferredCall& c : calls_)
        if (c.owner == &owner && !c.cancelled && c.op->name == name &&
            ObjectSlots::resolve(c.owner_object))
            return true;
    return false;
}

// Picks the due calls first, then runs them by due time and, on a tie, in the order they were
// made. Calls added meanwhile are not in the selection and wait for the next frame.
void Engine::run_deferred_calls() {
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i) {
        const DeferredCall& c = calls_[i];
        if (!c.cancelled && c.due <= time_ && ObjectSlots::resolve(c.owner_object))
            due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due
                                              : calls_[a].seq < calls_[b].seq;
    });
    for (size_t i : due) {
        // An earlier call in this pass may have cancelled this one.
        if (calls_[i].cancelled || !ObjectSlots::resolve(calls_[i].owner_object)) continue;
        Behaviour& owner = *calls_[i].owner;
        const Operation& op = *calls_[i].op;
        // Rescheduled before it runs, so that the operation can cancel its own repetition. With
        // due 1.0, period 0.5 and time 2.2 it runs once and is then due at 1.5, catching up by one
        // call per frame.
        if (calls_[i].period > 0.0f)
            calls_[i].due += calls_[i].period;
        else
            calls_[i].cancelled = true;
        run_operation(owner, op, Arg());
    }
    std::erase_if(calls_, [](const DeferredCall& c) {
        return c.cancelled || !ObjectSlots::resolve(c.owner_object);
    });
}

void Behaviour::invoke(std::string_view name, float delay, float period) {
    object().engine_->invoke(*this, name, delay, period);
}
void Behaviour::cancel_invoke(std::string_view name) {
    object().engine_->cancel_invoke(*this, name, false);
}
void Behaviour::cancel_invoke() {
    object().engine_->cancel_invoke(*this, {}, true);
}
bool Behaviour::is_invoking(std::string_view name) const {
    return object().engine_->is_invoking(*this, name);
}

// Time ---------------------------------------------------------------------------------------

float Time::scale() {
    return g_current ? g_current->time_scale() : 1.0f;
}
void Time::set_scale(float s) {
    if (g_current) g_current->set_time_scale(s);
}
float Time::delta() {
    return g_current ? g_current->delta() : 0.0f;
}
float Time::unscaled_delta() {
    return g_current ? g_current->unscaled_delta() : 0.0f;
}
double Time::time() {
    return g_current ? g_current->time() : 0.0;
}
double Time::real_time() {
    return g_current ? g_current->real_time() : 0.0;
}
int64_t Time::frame() {
    return g_current ? g_current->frame() : 0;
}

namespace detail {
double scaled_now() {
    return Time::time();
}
double real_now() {
    return Time::real_time();
}
int64_t frame_now() {
    return Time::frame();
}
} // namespace detail

// Ends the exception here, so that a failing routine does not throw out of resume into the frame
// and stop the work of the others.
void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log_error("a routine failed: {}", e.what());
    } catch (...) {
        log_error("a routine failed");
    }
}

} // namespace th
