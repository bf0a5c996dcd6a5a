#pragma once
// Shows and hides companions with its object: when it appears, `EnableWithThis` and the entries of
// `EnableWithThisMultiple` are shown and `DisableWithThis` and those of `DisableWithThisMultiple`
// hidden; when it is hidden and `NeedOnDisable` is set, the mirror image.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <vector>

namespace th {

class ObjectsEnablingOrDisabling : public Behaviour {
    TH_BEHAVIOUR(ObjectsEnablingOrDisabling)
  public:
    ObjectHandle EnableWithThis;
    ObjectHandle DisableWithThis;
    std::vector<ObjectHandle> EnableWithThisMultiple;
    std::vector<ObjectHandle> DisableWithThisMultiple;
    bool NeedOnDisable = false;

  protected:
    void on_shown() override;
    void on_hidden() override;

  private:
    void apply(bool shown);
};

} // namespace th
