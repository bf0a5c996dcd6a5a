#pragma once
// The argument of an operation invoked by name: none, bool, int, float, string or an object.
#include "platform/core/handle.h"

#include <string>
#include <string_view>
#include <variant>

namespace th {

enum class ArgKind { none, boolean, integer, real, string, object };

/// Human name of an argument kind, for log lines.
std::string_view arg_kind_name(ArgKind kind);

class Arg {
  public:
    Arg() = default;
    Arg(bool v) : v_(v) {}
    Arg(int v) : v_(v) {}
    Arg(float v) : v_(v) {}
    Arg(double v) : v_(static_cast<float>(v)) {}
    Arg(const char* v) : v_(std::string(v)) {}
    Arg(std::string_view v) : v_(std::string(v)) {}
    Arg(std::string v) : v_(std::move(v)) {}
    Arg(SceneObject* v) : v_(ObjectHandle(v)) {}
    Arg(ObjectHandle v) : v_(v) {}

    ArgKind kind() const { return static_cast<ArgKind>(v_.index()); }
    bool as_bool() const { return std::get<bool>(v_); }
    int as_int() const { return std::get<int>(v_); }
    float as_float() const { return std::get<float>(v_); }
    const std::string& as_string() const { return std::get<std::string>(v_); }
    SceneObject* as_object() const { return std::get<ObjectHandle>(v_).get(); }

  private:
    std::variant<std::monostate, bool, int, float, std::string, ObjectHandle> v_;
};

} // namespace th
