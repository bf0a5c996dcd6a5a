#pragma once
// Shared set-up for the audio tests: a fresh engine on the fixed-step headless backend, an
// in-memory saved state, the recording sound device, a seeded generator, and the run's audio
// globals back at their start values.
#include "audio/game_manager1.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_audio_device.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace th::testing {

class AudioTest : public ::testing::Test {
  protected:
    AudioTest() : store(PrefStore::in_memory()), backend(engine) {
        Prefs::install(store.get());
        AudioDevice::install(&device);
        Random::seed(4321);
        Time::set_scale(1.0f);
        reset_globals();
    }
    ~AudioTest() override {
        AudioDevice::install(nullptr);
        Prefs::install(nullptr);
        reset_globals();
    }
    /// The run's audio globals as a new run has them.
    static void reset_globals() {
        GameManager1::isMusicMute = false;
        GameManager1::isSoundMute = false;
        GameManager1::music_volume = 0.0f;
        GameManager1::sound_volume = 0.0f;
        GameManager1::make_weapon_selection = false;
    }
    /// The plays recorded so far of the clip named `clip`.
    std::vector<PlayRecord> plays_of(const std::string& clip) const {
        std::vector<PlayRecord> out;
        for (const PlayRecord& p : device.plays())
            if (p.clip == clip) out.push_back(p);
        return out;
    }
    /// Names of the clips played so far, in order.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const PlayRecord& p : device.plays())
            out.push_back(p.clip);
        return out;
    }

    std::unique_ptr<PrefStore> store;
    RecordingAudioDevice device;
    Engine engine;
    HeadlessBackend backend;
};

} // namespace th::testing
