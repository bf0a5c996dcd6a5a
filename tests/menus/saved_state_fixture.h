#pragma once
// Menus tests run against a real saved-state store in a temporary folder, installed for the
// whole process while the test runs.
#include "platform/pref_test_dir.h"

#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

namespace th::testing {

class SavedStateTest : public ::testing::Test {
  protected:
    SavedStateTest() { Prefs::install(store.get()); }
    ~SavedStateTest() override { Prefs::install(nullptr); }
    /// Closes and opens the store again, as a new run of the game would.
    void restart() {
        Prefs::install(nullptr);
        store.reset();
        store = PrefStore::open(dir.path());
        Prefs::install(store.get());
    }
    TempDir dir;
    std::unique_ptr<PrefStore> store = PrefStore::open(dir.path());
};

} // namespace th::testing
