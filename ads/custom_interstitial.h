#pragma once
// The game's own full-screen interstitial (a cross-promotion card). While it shows,
// `custom_ins_started` is set: the slide-in movers and the animator check hold still under it.
namespace th {

class Custom_Interstitial {
  public:
    /// True while the own full-screen interstitial shows (false at program start).
    static inline bool custom_ins_started = false;
};

} // namespace th
