#pragma once
// The engine: owns the scene objects, runs the frame, keeps the lookups, schedules routines and
// deferred calls, and switches scenes. One engine runs at a time; `Engine::current()` is it.
//
// One frame, in this order:
//   1. behaviours shown since the last frame join the frame lists;
//   2. posted events are delivered (input, finished requests, service callbacks);
//   3. first frames; 4. every frame; 5. routines and deferred calls that are due;
//   6. after-frame; 7. deferred destruction, then a pending scene switch.
// Drawing is the backend's, after `step` returns.
//
// Rules kept here:
// - An object that becomes active in the hierarchy for the first time has each behaviour created,
//   then shown (if enabled). An object that starts inactive is created at its first activation.
// - While a scene or template is assembled, nothing runs; when it is attached, every active object
//   is created and shown before any first frame.
// - A behaviour shown during a frame has its first frame on the next one.
// - The tree is never changed under a walk: destruction and scene switches wait for the end of
//   the frame; frame lists tolerate removal while they are walked.
// - Lookups by tag and by type see only objects active in the hierarchy.
#include "platform/core/arg.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/scene_load.h"
#include "platform/core/scene_object.h"
#include "platform/core/scene_template.h"
#include "platform/core/text_hash.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace th {

/// Components of one exact class from a lookup by type, walked without copying.
template <class T> class TypedList {
  public:
    explicit TypedList(const std::vector<Component*>& list) : list_(&list) {}
    class iterator {
      public:
        explicit iterator(std::vector<Component*>::const_iterator at) : at_(at) {}
        T* operator*() const { return static_cast<T*>(*at_); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

      private:
        std::vector<Component*>::const_iterator at_;
    };
    iterator begin() const { return iterator(list_->begin()); }
    iterator end() const { return iterator(list_->end()); }
    size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    T* operator[](size_t i) const { return static_cast<T*>((*list_)[i]); }

  private:
    const std::vector<Component*>* list_;
};

struct EngineLimits {
    /// More routines or deferred calls than this started in one frame is a runaway.
    int max_new_per_frame = 20000;
};

class Engine {
  public:
    using SceneBuilder = std::function<void(Engine&)>;

    explicit Engine(EngineLimits limits = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine (the most recently constructed one that still lives).
    static Engine& current();
    static bool exists();

    // Objects ---------------------------------------------------------------------------------
    /// Creates an object under `parent` (null: a root of the active scene). While a scene or a
    /// template is being assembled it stays dormant until the assembly is attached.
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    /// Marks the object; it is hidden and destroyed, with its children, at the end of the frame.
    void destroy(SceneObject& object);
    /// Keeps the object's root across scene loads.
    void keep_across_loads(SceneObject& object);
    /// Root objects of the active scene followed by the kept ones.
    std::vector<SceneObject*> roots() const;
    /// The object at a '/'-separated path of names from a root (scene roots first, then kept).
    SceneObject* find_path(std::string_view path) const;

    // Lookups ---------------------------------------------------------------------------------
    /// The first object with this tag active in the hierarchy, or null.
    SceneObject* find_with_tag(std::string_view tag) const;
    /// Every object with this tag active in the hierarchy.
    const std::vector<SceneObject*>& find_all_with_tag(std::string_view tag) const;
    /// The first component of exactly class T on an object active in the hierarchy, or null.
    template <class T> T* find_object_of_type() const {
        const std::vector<Component*>& list = components_of(type_key_of<T>());
        return list.empty() ? nullptr : static_cast<T*>(list.front());
    }
    /// Every component of exactly class T on objects active in the hierarchy, as a list to walk
    /// in place (nothing copied); it must not be kept across a change of the lookups.
    template <class T> TypedList<T> objects_of_type() const {
        return TypedList<T>(components_of(type_key_of<T>()));
    }
    /// The same, copied.
    template <class T> std::vector<T*> find_objects_of_type() const {
        std::vector<T*> out;
        for (Component* c : components_of(type_key_of<T>()))
            out.push_back(static_cast<T*>(c));
        return out;
    }

    // Messages --------------------------------------------------------------------------------
    /// Runs operation `name` on every behaviour of `object` that has it. Nothing happens when the
    /// object is not active in the hierarchy or nothing answers.
    void send_message(SceneObject& object, OpName name, const Arg& arg = {}) {
        // Handed on in registers: a name passed whole goes through memory, which costs more than
        // the search.
        send_message(object, name.text().data(), name.text().size(), name.hash(), arg);
    }
    /// Queues `event` to run at the start of the next frame (never inside the caller).
    void post(std::function<void()> event);

    // Frames and time ---------------------------------------------------------------------------
    /// Runs one frame of `real_seconds` real time.
    void step(float real_seconds);
    float time_scale() const { return scale_; }
    void set_time_scale(float s) { scale_ = s < 0.0f ? 0.0f : s; }
    float delta() const { return delta_; }
    float unscaled_delta() const { return unscaled_delta_; }
    /// The real seconds this frame was asked to run, before any cap (what `step` was given).
    float real_step() const { return real_step_; }
    double time() const { return time_; }
    double real_time() const { return real_time_; }
    int64_t frame() const { return frame_; }

    // Scenes ----------------------------------------------------------------------------------
    /// Registers a scene builder under `name`.
    void register_scene(std::string name, SceneBuilder builder);
    bool has_scene(std::string_view name) const;
    /// Switches to scene `name` at the end of this frame. Unknown names are logged and ignored.
    void load_scene(std::string_view name);
    /// Starts loading `name` in the background; null (logged) when unknown.
    std::shared_ptr<SceneLoad> load_scene_async(std::string_view name);
    /// Loads the active scene again.
    void reload_scene();
    const std::string& active_scene() const { return active_scene_; }
    /// False from a scene switch until the first-frame step of the new scene's behaviours has
    /// run (the next frame): a backend draws no frame of a scene that has not started, so a
    /// scene never shows as assembled before its behaviours open their first panels.
    bool scene_started() const { return scene_started_; }
    /// Switches to `name` now (program start and tests; not from inside a frame).
    void start_scene(std::string_view name);

    // Templates -------------------------------------------------------------------------------
    void register_template(SceneTemplate t);
    const SceneTemplate* find_template(std::string_view name) const;
    /// Copies the template into the scene at a world position and orientation; null when empty.
    SceneObject* instantiate(const SceneTemplate& t, const glm::vec3& position,
                             const glm::quat& rotation);
    SceneObject* instantiate(std::string_view name, const glm::vec3& position,
                             const glm::quat& rotation);

    /// Builds objects dormant while it lives; on release they join the world together.
    class Assembly {
      public:
        explicit Assembly(Engine& e) : e_(e) { ++e_.assembling_; }
        ~Assembly() { e_.end_assembly(); }
        Assembly(const Assembly&) = delete;
        Assembly& operator=(const Assembly&) = delete;

      private:
        Engine& e_;
    };

    // Change counts, so that what is worked out from the world can be kept until it changes.
    /// Unique to this engine among every engine of the process.
    uint64_t serial() const { return serial_; }
    /// Changes whenever a component is attached or an object is moved under another parent.
    uint64_t structure_revision() const { return structure_revision_; }
    /// Changes whenever the lookups by type gain or lose a component (objects shown, hidden,
    /// made or destroyed).
    uint64_t lookup_revision() const { return lookup_revision_; }
    /// Changes whenever a watched transform's world values change (`Transform::watch`).
    uint64_t watched_moves() const { return watched_moves_; }
    void note_watched_move() { ++watched_moves_; }

    // Counts, for tests and benchmarks.
    size_t routine_count() const { return routines_.size(); }
    size_t deferred_call_count() const { return calls_.size(); }
    size_t object_count() const { return object_count_; }

  private:
    friend class SceneObject;
    friend class Behaviour;

    struct RoutineEntry {
        RoutineId id;
        Behaviour* owner;
        ObjectId owner_object;
        Routine::handle_type h;
    };
    struct DeferredCall {
        uint64_t seq;
        Behaviour* owner;
        ObjectId owner_object;
        const Operation* op;
        double due;
        float period;
        bool cancelled;
    };
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return text_hash(s); }
    };

    static const std::vector<Component*>& no_components();
    /// The components of exactly the class `key` on objects active in the hierarchy.
    const std::vector<Component*>& components_of(TypeKey key) const {
        const size_t n = static_cast<size_t>(key->number_of());
        return n < by_type_.size() ? by_type_[n] : no_components();
    }

    // lifecycle
    void activate_tree(SceneObject& o);
    void deactivate_tree(SceneObject& o);
    void create_behaviour(Behaviour& b);
    void show(Behaviour& b);
    void hide(Behaviour& b);
    void on_attached(SceneObject& o, Component& c);
    void end_assembly();
    void index_object(SceneObject& o);
    void unindex_object(SceneObject& o);
    void index_component(Component& c);
    void unindex_component(Component& c);
    void retag(SceneObject& o, const std::string& old_tag);
    void destroy_now(SceneObject& o);
    void destroy_pending();
    void release_ids(SceneObject& o);
    std::unique_ptr<SceneObject> detach(SceneObject& o);
    void adopt(std::unique_ptr<SceneObject> o, SceneObject* parent);
    void switch_scene(const std::string& name);
    bool scene_started_ = false;
    void advance_loads();

    // frame lists
    void join_lists();
    void remove_from_lists(Behaviour& b);
    static void compact(std::vector<Behaviour*>& list, int32_t Behaviour::*index);

    // scheduler
    bool count_new(const Behaviour& owner, const char* what);
    RoutineId start_routine(Behaviour& owner, Routine r);
    void stop_routine(Behaviour& owner, RoutineId id);
    void stop_routines_of(Behaviour& owner);
    void run_routines();
    bool wait_over(const RoutineWait& w) const;
    void invoke(Behaviour& owner, std::string_view name, float delay, float period);
    void cancel_invoke(Behaviour& owner, std::string_view name, bool all);
    bool is_invoking(const Behaviour& owner, std::string_view name) const;
    void run_deferred_calls();
    bool run_operation(Behaviour& b, const Operation& op, const Arg& arg);
    [[gnu::cold]] static bool wrong_kind(const Behaviour& b, const Operation& op, const Arg& arg);
    void send_message(SceneObject& object, const char* name, size_t length, uint64_t hash,
                      const Arg& arg);

    EngineLimits limits_;
    Engine* previous_ = nullptr;
    uint64_t serial_ = 0;
    uint64_t structure_revision_ = 0;
    uint64_t lookup_revision_ = 0;
    uint64_t watched_moves_ = 0;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    size_t object_count_ = 0;
    int assembling_ = 0;
    std::vector<ObjectHandle> assembled_;
    std::vector<ObjectHandle> to_destroy_;

    std::unordered_map<std::string, std::vector<SceneObject*>, TagHash, std::equal_to<>> by_tag_;
    // Indexed by the class's number.
    std::vector<std::vector<Component*>> by_type_;

    std::vector<Behaviour*> joiners_;
    std::vector<Behaviour*> firsts_;
    std::vector<Behaviour*> frame_list_;
    std::vector<Behaviour*> after_list_;
    bool frame_dirty_ = false;
    bool after_dirty_ = false;

    std::vector<RoutineEntry> routines_;
    RoutineId next_routine_ = 1;
    std::vector<DeferredCall> calls_;
    uint64_t next_call_ = 1;
    int64_t new_this_frame_frame_ = -1;
    int new_this_frame_ = 0;
    bool storm_logged_ = false;
    std::vector<std::function<void()>> posted_;

    float scale_ = 1.0f;
    float delta_ = 0.0f;
    float unscaled_delta_ = 0.0f;
    float real_step_ = 0.0f;
    double time_ = 0.0;
    double real_time_ = 0.0;
    int64_t frame_ = 0;
    bool in_frame_ = false;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::map<std::string, SceneTemplate, std::less<>> templates_;
    std::string active_scene_;
    std::string pending_scene_;
    std::shared_ptr<SceneLoad> pending_load_;
};

} // namespace th
