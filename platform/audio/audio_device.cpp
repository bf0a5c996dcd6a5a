/*
 * Keeps one process-wide pointer to the installed device and falls back to a built-in recorder,
 * made on first use, while it is null.
 */
#include "platform/audio/audio_device.h"

#include "platform/audio/recording_audio_device.h"

namespace th {

namespace {
RecordingAudioDevice& built_in() {
    static RecordingAudioDevice device;
    return device;
}
AudioDevice* g_installed = nullptr;
} // namespace

AudioDevice& AudioDevice::current() {
    return g_installed ? *g_installed : built_in();
}
void AudioDevice::install(AudioDevice* device) {
    g_installed = device;
}

} // namespace th
