#pragma once
// A binding connects a UI event to an operation by name: a target behaviour, the name of one of
// its operations (its operation table), and the argument to give it: a fixed one set with the
// binding, or, for events that carry a value (a slider's number, a toggle's state), that value.
// Scene assembly checks every binding with `problem`; a binding that does not resolve when its
// event fires logs one line naming the element and the operation, and nothing runs.
#include "platform/core/arg.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <string>
#include <string_view>

namespace th {

struct Binding {
    Handle<Behaviour> target;
    std::string operation;
    /// The fixed argument (none by default).
    Arg argument;
    /// Give the operation the event's value instead of `argument`.
    bool pass_value = false;

    /// The operation `operation` of `target` with a fixed argument.
    static Binding to(Behaviour& target, std::string operation, Arg argument = {});
    /// The operation `operation` of `target`, given the event's value.
    static Binding with_value(Behaviour& target, std::string operation);

    /// Why this binding cannot run for an event whose value is of kind `event_value` (none for
    /// events without a value), or empty when it resolves.
    std::string problem(ArgKind event_value = ArgKind::none) const;
    bool resolves(ArgKind event_value = ArgKind::none) const {
        return problem(event_value).empty();
    }
    /// Runs the operation; when the binding does not resolve, logs "<what> on '<source path>': ..."
    /// and runs nothing. True when it ran.
    bool run(const SceneObject& source, std::string_view what, const Arg& event_value = {}) const;
};

} // namespace th
