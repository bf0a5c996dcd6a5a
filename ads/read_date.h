#pragma once
// The remote-configuration reader: publishes the ad-setting level `MyAdSettingValue` from the
// integer "Priority" of the remote configuration (0 until a fetch completes; an absent key reads
// 0). Level 1 is raised to 2 on Saturdays and Sundays; development runs always use 2.
#include "platform/core/behaviour.h"
#include "platform/core/hook_event.h"

namespace th {

class read_date : public Behaviour {
    TH_BEHAVIOUR(read_date)
  public:
    /// The ad-setting level of this run; 0 at program start.
    static int MyAdSettingValue;
    /// The attribute records handed to the fetch (neither carries anything).
    struct userAttributes {};
    struct appAttributes {};

    /// A fetch has completed: works the level out again (the response is not examined).
    void FetchCompleted();

  protected:
    void on_created() override;
    void on_hidden() override;
    void on_destroyed() override;

  private:
    void unsubscribe();
    HookEvent::Id subscription_ = 0;
};

} // namespace th
