#pragma once
// The data of one level button: the level it starts and the labels and faces the level grids
// fill in. It does nothing by itself; the grids write it and the main menu reads `MyLevel`.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace th {

class TextLabel;

class LevelUnlockedHandler : public Behaviour {
    TH_BEHAVIOUR(LevelUnlockedHandler)
  public:
    /// The level number this button starts.
    int MyLevel = 0;
    /// The level number on the open button.
    Handle<TextLabel> MyText;
    /// The level number on the open face (paged grid).
    Handle<TextLabel> MyOpenText;
    /// The level number on the locked face (paged grid).
    Handle<TextLabel> MyLockText;
    /// Highlight shown only on the current level (paged grid).
    ObjectHandle recent;
    /// Face shown on open levels that are not the current one (paged grid).
    ObjectHandle Open;
};

} // namespace th
