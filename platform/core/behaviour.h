#pragma once
// A behaviour is a component with a lifecycle: created, shown, first frame, every frame,
// after-frame, hidden, destroyed. Every-frame work is opt-in: a class is on the frame lists only
// when it overrides `on_frame` or `on_after_frame` (detected by TH_BEHAVIOUR).
#include "platform/core/arg.h"
#include "platform/core/component.h"
#include "platform/core/operation_table.h"
#include "platform/core/routine.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace th {

/// Which lifecycle steps a class takes part in.
enum Steps : uint8_t { step_none = 0, step_first_frame = 1, step_frame = 2, step_after_frame = 4 };

class Behaviour : public Component {
  public:
    Behaviour() { is_behaviour_ = true; }
    Behaviour* as_behaviour() override { return this; }

    bool enabled() const { return enabled_; }
    /// Turns the behaviour on or off; on an active object this shows or hides it at once.
    void set_enabled(bool enabled);
    /// Enabled and on an object active in the hierarchy.
    bool active_and_enabled() const;

    /// The operations this class offers by name.
    virtual const OperationTable& operations() const { return OperationTable::empty(); }
    virtual Steps steps() const { return step_none; }

    /// Runs this behaviour's own operation `name`; logs and returns false when there is none or the
    /// argument is of the wrong kind.
    bool call(std::string_view name, const Arg& arg = {});

    /// Starts a routine owned by this behaviour; it runs at once up to its first wait.
    RoutineId start_routine(Routine routine);
    /// Starts the routine operation `name` of this behaviour.
    RoutineId start_routine(std::string_view name);
    void stop_routine(RoutineId id);
    void stop_all_routines();

    /// Calls operation `name` after `delay` seconds of scaled time, then every `period` seconds
    /// when `period` > 0. It runs while the object is hidden and ends when it is destroyed.
    void invoke(std::string_view name, float delay, float period = 0.0f);
    void cancel_invoke(std::string_view name);
    void cancel_invoke();
    bool is_invoking(std::string_view name) const;

  protected:
    virtual void on_created() {}
    virtual void on_shown() {}
    virtual void on_first_frame() {}
    virtual void on_frame() {}
    virtual void on_after_frame() {}
    virtual void on_hidden() {}
    virtual void on_destroyed() {}

  private:
    friend class Engine;
    bool enabled_ = true;
    bool created_ = false;
    bool shown_ = false;
    bool started_ = false; // first frame done
    int32_t joiner_index_ = -1;
    int32_t frame_index_ = -1;
    int32_t after_index_ = -1;
    int32_t routine_count_ = 0;
    Steps steps_ = step_none;               // cached at creation
    const OperationTable* table_ = nullptr; // cached at creation
};

} // namespace th

/// Declares a behaviour class: its type identity, its operation table (defined with
/// TH_OPERATIONS in the .cpp) and the lifecycle steps it overrides.
#define TH_BEHAVIOUR(Class)                                                                        \
    TH_COMPONENT(Class)                                                                            \
  public:                                                                                          \
    static const ::th::OperationTable& operation_table();                                          \
    const ::th::OperationTable& operations() const override {                                      \
        return operation_table();                                                                  \
    }                                                                                              \
    ::th::Steps steps() const override {                                                           \
        using B = ::th::Behaviour;                                                                 \
        int s = 0;                                                                                 \
        if constexpr (!std::is_same_v<decltype(&Class::on_first_frame), void (B::*)()>)            \
            s |= ::th::step_first_frame;                                                           \
        if constexpr (!std::is_same_v<decltype(&Class::on_frame), void (B::*)()>)                  \
            s |= ::th::step_frame;                                                                 \
        if constexpr (!std::is_same_v<decltype(&Class::on_after_frame), void (B::*)()>)            \
            s |= ::th::step_after_frame;                                                           \
        return static_cast<::th::Steps>(s);                                                        \
    }                                                                                              \
                                                                                                   \
  private:
