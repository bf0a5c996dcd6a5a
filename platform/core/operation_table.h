#pragma once
// Operations invocable by name: one table per behaviour class, built once, rows mapping a name to
// a typed member function. Messages, button bindings, deferred calls and routines started by name
// all go through it.
#include "platform/core/arg.h"
#include "platform/core/routine.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace th {

class Behaviour;

/// FNV-1a of a name; tables compare this before the text.
constexpr uint64_t name_hash(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

namespace detail {
template <class P> constexpr ArgKind arg_kind_of() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::boolean;
    else if constexpr (std::is_same_v<D, int>) return ArgKind::integer;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::real;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::string;
    else if constexpr (std::is_same_v<D, SceneObject*>) return ArgKind::object;
    else static_assert(sizeof(P) == 0, "operation argument must be bool, int, float, string or SceneObject*");
}
template <class P> decltype(auto) arg_value(const Arg& a) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>) return a.as_bool();
    else if constexpr (std::is_same_v<D, int>) return a.as_int();
    else if constexpr (std::is_same_v<D, float>) return a.as_float();
    else if constexpr (std::is_same_v<D, std::string>) return a.as_string();
    else if constexpr (std::is_same_v<D, std::string_view>) return std::string_view(a.as_string());
    else return a.as_object();
}
} // namespace detail

/// One row: a name, the kind of argument it takes, and how to call it.
struct Operation {
    std::string_view name;
    uint64_t hash = 0;
    ArgKind kind = ArgKind::none;
    bool starts_routine = false;
    // Calls the member function; a routine-returning one hands back its routine.
    std::function<Routine(Behaviour&, const Arg&)> call;

    template <class C, class R> Operation(std::string_view n, R (C::*fn)())
        : name(n), hash(name_hash(n)), kind(ArgKind::none), starts_routine(std::is_same_v<R, Routine>) {
        call = [fn](Behaviour& b, const Arg&) -> Routine {
            if constexpr (std::is_same_v<R, Routine>) return (static_cast<C&>(b).*fn)();
            else { (static_cast<C&>(b).*fn)(); return {}; }
        };
    }
    template <class C, class R, class P> Operation(std::string_view n, R (C::*fn)(P))
        : name(n), hash(name_hash(n)), kind(detail::arg_kind_of<P>()),
          starts_routine(std::is_same_v<R, Routine>) {
        call = [fn](Behaviour& b, const Arg& a) -> Routine {
            if constexpr (std::is_same_v<R, Routine>) return (static_cast<C&>(b).*fn)(detail::arg_value<P>(a));
            else { (static_cast<C&>(b).*fn)(detail::arg_value<P>(a)); return {}; }
        };
    }
};

class OperationTable {
public:
    OperationTable() = default;
    OperationTable(std::string_view class_name, std::initializer_list<Operation> rows);
    /// Builds a table that holds the rows of `base` followed by its own.
    OperationTable(std::string_view class_name, const OperationTable& base, std::initializer_list<Operation> rows);

    /// The row of that name, or null.
    const Operation* find(std::string_view name) const { return find(name, name_hash(name)); }
    const Operation* find(std::string_view name, uint64_t hash) const {
        for (const Operation& op : rows_)
            if (op.hash == hash && op.name == name) return &op;
        return nullptr;
    }
    const std::vector<Operation>& rows() const { return rows_; }
    /// An empty table, for behaviours without operations.
    static const OperationTable& empty();

private:
    std::vector<Operation> rows_;
};

} // namespace th

/// Defines the operation table of `Class` right under it in its .cpp:
///   TH_OPERATIONS(game_starter, {"start_game", &game_starter::start_game}, ...)
#define TH_OPERATIONS(Class, ...)                                                                  \
    const ::th::OperationTable& Class::operation_table() {                                         \
        static const ::th::OperationTable table(#Class, {__VA_ARGS__});                            \
        return table;                                                                              \
    }
/// As TH_OPERATIONS, also taking every operation of the base class `Base`.
#define TH_OPERATIONS_WITH_BASE(Class, Base, ...)                                                  \
    const ::th::OperationTable& Class::operation_table() {                                         \
        static const ::th::OperationTable table(#Class, Base::operation_table(), {__VA_ARGS__});   \
        return table;                                                                              \
    }
