#pragma once
// The ad moments and banner kinds, passed as 32-bit integers with these exact values.

namespace th {

enum INTERSTITIALTYPE : int {
    SettingsInterstitial = 0,
    ExitInterstitial = 1,
    LevelStartInterstitial = 2,
    PauseInterstitial = 3,
    LevelEndInterstitial = 4,
    SimpleInterstitial = 5,
};

enum BANNERTYPE : int {
    LevelSelectionBanner = 0,
    LevelLoadBanner = 1,
    PauseBanner = 2,
    LevelEndBanner = 3,
    SimpleBanner = 4,
    NoBanner = 5,
    DefaultBanner = 6,
};

} // namespace th
