#pragma once
// Who this program is: its version, and the build id the linker wrote into it. The build id
// survives stripping, so the build tree's program and the packaged one of the same build share it.
#include <string>

namespace th {

class BuildIdentity {
  public:
    /// The version of the game ("0.1.0").
    static const std::string& version();
    /// The build id of the running program as lowercase hex; empty when it was linked without one.
    static const std::string& build_id();
};

} // namespace th
