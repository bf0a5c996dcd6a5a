#pragma once
// The ad moments, banner kinds, banner positions and panel banner options, passed and stored as
// 32-bit integers with these exact values.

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
    MainMenuBanner = 7,
    InGameBanner = 8,
};

// Scoped: the option "NoBanner" would otherwise clash with the banner kind of that name.
enum class BANNERPOSITION : int {
    Default = 0,
    TopFull = 1,
    TopRight = 2,
    TopLeft = 3,
    BottomFull = 4,
    BottomRight = 5,
    BottomLeft = 6,
};

enum class BANNEROPTION : int {
    NoBanner = 0,
    ShowBanner = 1,
    HideBanner = 2,
};

} // namespace th
