#pragma once
// The release latch: once today (UTC) has reached the release date and the stored country is not
// excluded, the saved state records for good that the game is released ("dev_rel" = 1).
#include "platform/core/behaviour.h"

namespace th {

class read_date_starter : public Behaviour {
    TH_BEHAVIOUR(read_date_starter)
  public:
    /// The latch of this run; false at program start.
    static bool dev_release;
    /// Today (UTC), as read at creation.
    int date = 0;
    int month = 0;
    int year = 0;
    /// The release date.
    int expected_date = 28;
    int expected_month = 5;
    int expected_year = 2016;

  protected:
    void on_created() override;
};

} // namespace th
