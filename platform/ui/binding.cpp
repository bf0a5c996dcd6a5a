/*
 * Ties an event to a named operation on a behaviour. `run` asks `problem` first and calls the
 * operation only when that returns an empty text, so a check made beforehand and the real event
 * follow the same rules.
 */
#include "platform/ui/binding.h"

#include "platform/core/log.h"
#include "platform/ui/object_path.h"

#include <fmt/format.h>

namespace th {

Binding Binding::to(Behaviour& target, std::string operation, Arg argument) {
    Binding b;
    b.target = Handle<Behaviour>(&target);
    b.operation = std::move(operation);
    b.argument = std::move(argument);
    return b;
}

Binding Binding::with_value(Behaviour& target, std::string operation) {
    Binding b = to(target, std::move(operation));
    b.pass_value = true;
    return b;
}

// The order of the checks matters: the later messages use the target and the operation that the
// earlier ones have found.
std::string Binding::problem(ArgKind event_value) const {
    Behaviour* b = target.get();
    if (!b)
        return fmt::format("the target of operation '{}' is not set or no longer exists",
                           operation);
    const Operation* op = b->operations().find(operation);
    if (!op)
        return fmt::format("{} on '{}' has no operation '{}'", b->type_name(),
                           object_path(b->object()), operation);
    if (pass_value && event_value == ArgKind::none)
        return fmt::format(
            "operation '{}' of {} on '{}' is to get the event's value, but this event has none",
            operation, b->type_name(), object_path(b->object()));
    // The kinds must be equal, with no conversion. An operation that takes nothing is therefore
    // refused when the binding carries a fixed argument.
    const ArgKind given = pass_value ? event_value : argument.kind();
    if (op->kind != given)
        return fmt::format("operation '{}' of {} on '{}' takes {}, the binding gives {}", operation,
                           b->type_name(), object_path(b->object()), arg_kind_name(op->kind),
                           arg_kind_name(given));
    return {};
}

bool Binding::run(const SceneObject& source, std::string_view what, const Arg& event_value) const {
    // Checked again at each event, since the target may have gone since the last one.
    const std::string why = problem(event_value.kind());
    if (!why.empty()) {
        log_error("{} on '{}': {}; nothing was run", what, object_path(source), why);
        return false;
    }
    return target->call(operation, pass_value ? event_value : argument);
}

} // namespace th
