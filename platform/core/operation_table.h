#pragma once
// Operations invocable by name: one table per behaviour class, built once, rows mapping a name to
// a typed member function. Messages, button bindings, deferred calls and routines started by name
// all go through it.
#include "platform/core/arg.h"
#include "platform/core/routine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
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
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

namespace detail {
template <class P> constexpr ArgKind arg_kind_of() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::boolean;
    else if constexpr (std::is_same_v<D, int>)
        return ArgKind::integer;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::real;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::string;
    else if constexpr (std::is_same_v<D, SceneObject*>)
        return ArgKind::object;
    else
        static_assert(sizeof(P) == 0,
                      "operation argument must be bool, int, float, string or SceneObject*");
}
template <class P> decltype(auto) arg_value(const Arg& a) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool>)
        return a.as_bool();
    else if constexpr (std::is_same_v<D, int>)
        return a.as_int();
    else if constexpr (std::is_same_v<D, float>)
        return a.as_float();
    else if constexpr (std::is_same_v<D, std::string>)
        return a.as_string();
    else if constexpr (std::is_same_v<D, std::string_view>)
        return std::string_view(a.as_string());
    else
        return a.as_object();
}
} // namespace detail

/// A name of an operation with its hash. From a string literal the hash is worked out when the
/// program is compiled; from any other text, when the name is made.
class OpName {
  public:
    template <std::size_t N>
    consteval OpName(const char (&text)[N]) : text_(text, N - 1), hash_(name_hash(text_)) {}
    OpName(std::string_view text) : text_(text), hash_(name_hash(text)) {}
    /// A name whose hash is already known.
    OpName(std::string_view text, uint64_t hash) : text_(text), hash_(hash) {}
    OpName(const std::string& text) : OpName(std::string_view(text)) {}
    /// Text behind a pointer. A template, so that a literal (an array) takes the compile-time
    /// constructor above rather than decaying to come here.
    template <class P>
    requires std::is_same_v<P, const char*> || std::is_same_v<P, char*> OpName(P text)
        : OpName(std::string_view(text)) {}

    constexpr std::string_view text() const { return text_; }
    constexpr uint64_t hash() const { return hash_; }
    operator std::string_view() const { return text_; }

  private:
    std::string_view text_;
    uint64_t hash_;
};

/// One row: a name, the kind of argument it takes, and how to call it.
struct Operation {
    /// Calls the member function kept in the row; a routine-returning one hands back its routine.
    using Thunk = Routine (*)(const Operation&, Behaviour&, const Arg&);
    /// Calls it and drops what it returns.
    using Runner = void (*)(const Operation&, Behaviour&, const Arg&);

    std::string_view name;
    uint64_t hash = 0;
    ArgKind kind = ArgKind::none;
    bool starts_routine = false;
    Thunk thunk = nullptr;
    Runner runner = nullptr;

    template <class C, class R>
    Operation(std::string_view n, R (C::*fn)())
        : name(n), hash(name_hash(n)), kind(ArgKind::none),
          starts_routine(std::is_same_v<R, Routine>), thunk(&call_member<C, R>),
          runner(&run_member<C, R>) {
        keep(fn);
    }
    template <class C, class R, class P>
    Operation(std::string_view n, R (C::*fn)(P))
        : name(n), hash(name_hash(n)), kind(detail::arg_kind_of<P>()),
          starts_routine(std::is_same_v<R, Routine>), thunk(&call_member_with<C, R, P>),
          runner(&run_member_with<C, R, P>) {
        keep(fn);
    }

    /// Runs the operation on `b` (of the row's class) with `a` (of the row's kind).
    Routine call(Behaviour& b, const Arg& a) const { return thunk(*this, b, a); }
    /// The same for an operation that starts no routine.
    void run(Behaviour& b, const Arg& a) const { runner(*this, b, a); }

  private:
    // The member function pointer itself, kept as bytes so that the row calls it through one
    // plain function pointer (no function object, no allocation).
    alignas(void*) unsigned char member_[2 * sizeof(void*)] = {};

    template <class F> void keep(F fn) {
        static_assert(sizeof(F) <= sizeof(member_) && std::is_trivially_copyable_v<F>);
        std::memcpy(member_, &fn, sizeof(F));
    }
    template <class F> F kept() const {
        F fn;
        std::memcpy(&fn, member_, sizeof(F));
        return fn;
    }
    template <class C, class R>
    static Routine call_member(const Operation& op, Behaviour& b, const Arg&) {
        const auto fn = op.kept<R (C::*)()>();
        if constexpr (std::is_same_v<R, Routine>)
            return (static_cast<C&>(b).*fn)();
        else {
            (static_cast<C&>(b).*fn)();
            return {};
        }
    }
    template <class C, class R>
    static void run_member(const Operation& op, Behaviour& b, const Arg&) {
        (static_cast<C&>(b).*op.kept<R (C::*)()>())();
    }
    template <class C, class R, class P>
    static void run_member_with(const Operation& op, Behaviour& b, const Arg& a) {
        (static_cast<C&>(b).*op.kept<R (C::*)(P)>())(detail::arg_value<P>(a));
    }
    template <class C, class R, class P>
    static Routine call_member_with(const Operation& op, Behaviour& b, const Arg& a) {
        const auto fn = op.kept<R (C::*)(P)>();
        if constexpr (std::is_same_v<R, Routine>)
            return (static_cast<C&>(b).*fn)(detail::arg_value<P>(a));
        else {
            (static_cast<C&>(b).*fn)(detail::arg_value<P>(a));
            return {};
        }
    }
};

class OperationTable {
  public:
    OperationTable() = default;
    OperationTable(std::string_view class_name, std::initializer_list<Operation> rows);
    /// Builds a table that holds the rows of `base` followed by its own.
    OperationTable(std::string_view class_name, const OperationTable& base,
                   std::initializer_list<Operation> rows);

    /// The row of that name, or null.
    const Operation* find(OpName name) const {
        // The hashes sit apart from the rows so that a search reads one short array. When no two
        // rows share a hash, a row with the name's hash and length is the row of that name.
        const uint64_t* h = hashes_.data();
        for (size_t i = 0, n = hashes_.size(); i < n; ++i)
            if (h[i] == name.hash()) {
                const Operation& op = rows_[i];
                if (op.name.size() == name.text().size() && (unique_ || op.name == name.text()))
                    return &op;
            }
        return nullptr;
    }
    const std::vector<Operation>& rows() const { return rows_; }
    /// An empty table, for behaviours without operations.
    static const OperationTable& empty();

  private:
    std::vector<Operation> rows_;
    std::vector<uint64_t> hashes_;
    bool unique_ = true;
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
