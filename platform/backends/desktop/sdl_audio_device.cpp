/*
 * Plays an `AudioMixer` through an SDL audio device. SDL's audio thread pulls samples through
 * `fill`, while the main thread starts, stops and moves sounds, so calls that touch the running
 * mixer's voices or settings hold the device's lock. `sources_` belongs to the main thread and is
 * not read by `fill`. A device from `open` is already running; `follow` then makes `update` keep
 * places and levels current each frame.
 */
#include "platform/backends/desktop/sdl_audio_device.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

#include <SDL.h>

namespace th {

namespace {
constexpr int output_channels = 2;

// Holds the device's lock for a scope: the mixer is shared with the device's thread.
class Locked {
  public:
    explicit Locked(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~Locked() { SDL_UnlockAudioDevice(device_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    SDL_AudioDeviceID device_;
};
} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(Options options) {
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    std::string error;
    if (d->try_open(options, error)) return d;
    log_info("no sound device could be opened ({}); sound goes to SDL's dummy driver", error);
    // Override priority is needed to win over a driver named in the environment, which a hint of
    // normal priority would not replace.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = d->try_open(options, error);
    // Only this opening is forced; a later one tries the real device again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (opened) return d;
    log_error("not even SDL's dummy sound driver could be opened ({}); nothing will be heard",
              error);
    return nullptr;
}

// Starts from a closed state and returns to one on failure, so `open` can call it twice on the
// same object.
bool SdlAudioDevice::try_open(const Options& options, std::string& error) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = options.sample_rate > 0 ? options.sample_rate : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = output_channels;
    // SDL's field has 16 bits, so the range is checked before the cast: 512 is passed on, 0 or
    // 40000 becomes 1024.
    want.samples = static_cast<Uint16>(
        options.buffer_frames > 0 && options.buffer_frames <= 32768 ? options.buffer_frames : 1024);
    want.callback = &SdlAudioDevice::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Format and channels are held as asked (SDL converts); the rate and block size may change.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        // The message is copied before `close`, whose own SDL calls could replace it.
        error = SDL_GetError();
        close();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    sample_rate_ = have.freq;
    // The mixer must render at the rate the device gave, not the one asked for: 48000 frames a
    // second played at 44100 would sound slow and low.
    mixer_ = std::make_unique<AudioMixer>(have.freq, headphones_);
    if (!mixer_->ok()) {
        error = "the sound library's mixer did not open";
        close();
        return false;
    }
    // SDL opens devices paused. Starting it only now means `fill`, which does not check `mixer_`,
    // finds a mixer there.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// The order matters: closing the device ends the callbacks, and only then may the mixer they use
// be destroyed. Each step copes with having nothing to close, so repeated calls do no harm.
void SdlAudioDevice::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    mixer_.reset();
    sources_.clear();
}

SdlAudioDevice::~SdlAudioDevice() {
    // The hook goes first, so no frame can call `update` on a device being taken down.
    hook_.remove();
    close();
}

// Runs on SDL's audio thread, with the device's lock already held by SDL. `length` is in bytes:
// 8192 bytes at 8 per stereo float frame are 1024 frames.
void SdlAudioDevice::fill(void* self, uint8_t* stream, int length) {
    auto* d = static_cast<SdlAudioDevice*>(self);
    const int frames = length / static_cast<int>(sizeof(float) * output_channels);
    d->mixer_->mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::play(const AudioSource& source, const ClipRef& clip, float volume_scale,
                          bool one_shot) {
    if (!clip || !mixer_) return;
    // Assigning, not just inserting, matters when a new source sits at the address of a destroyed
    // one: the old entry's dead handle would make `update` stop the new sound.
    sources_.insert_or_assign(&source, Handle<const AudioSource>(&source));
    float level = 0.0f;
    const AudioMixer::Place place = place_of(source, level);
    // A clip's first play converts it: not while the device waits for its next block.
    mixer_->prepare(clip, place.placed);
    Locked lock(device_);
    // The listener is placed before the start, so the first block is not heard from where it stood
    // at the last `update`.
    if (place.placed) follow_listener(source.object().engine());
    mixer_->start(&source, clip, level, volume_scale, one_shot, source.loop, place);
}

void SdlAudioDevice::stop(const AudioSource& source) {
    if (!mixer_) return;
    sources_.erase(&source);
    Locked lock(device_);
    mixer_->stop(&source);
}

bool SdlAudioDevice::is_playing(const AudioSource& source) const {
    if (!mixer_) return false;
    Locked lock(device_);
    return mixer_->playing(&source);
}

// A spatial source without a listener in the scene is treated as flat, with its plain level and no
// position.
AudioMixer::Place SdlAudioDevice::place_of(const AudioSource& source, float& level) {
    AudioMixer::Place place;
    place.in_room = source.in_room;
    const SceneObject* listener =
        source.spatial ? source.object().engine().find_with_tag(AudioSource::listener_tag)
                       : nullptr;
    if (!listener) {
        level = source.level();
        return place;
    }
    place.placed = true;
    place.position = source.object().transform().position();
    place.near_distance = source.minDistance;
    place.far_distance = source.maxDistance;
    // The library lowers it with distance; past the far distance it is not heard at all.
    const float d = glm::distance(listener->transform().position(), place.position);
    // Written as a negated less-than so that a distance that is not a number is silent too. With a
    // `maxDistance` of 20, a source at 19.9 keeps its volume and one at 20 gets 0.
    level = source.mute || !(d < source.maxDistance) ? 0.0f : source.volume();
    return place;
}

void SdlAudioDevice::follow_listener(Engine& engine) {
    const SceneObject* listener = engine.find_with_tag(AudioSource::listener_tag);
    if (!listener) return;
    const Transform& t = listener->transform();
    mixer_->set_listener(t.position(), t.forward(), t.up());
}

void SdlAudioDevice::update() {
    if (!mixer_) return;
    Locked lock(device_);
    if (engine_) follow_listener(*engine_);
    for (auto it = sources_.begin(); it != sources_.end();) {
        const AudioSource* source = it->second.get();
        // The source is gone, so its address serves only as the key of its voices and must not be
        // dereferenced.
        if (!source) {
            mixer_->stop(it->first);
            it = sources_.erase(it);
        } else if (!mixer_->playing(it->first)) {
            // The sound has ended; the next `play` of this source records it again.
            it = sources_.erase(it);
        } else {
            float level = 0.0f;
            const AudioMixer::Place place = place_of(*source, level);
            mixer_->set_place(it->first, place);
            mixer_->set_level(it->first, level);
            ++it;
        }
    }
}

void SdlAudioDevice::follow(Engine& engine) {
    // Held as a plain pointer, so the engine must still exist whenever `update` runs.
    engine_ = &engine;
    hook_.install(engine, [this] { update(); });
}

void SdlAudioDevice::set_master_volume(float volume) {
    if (!mixer_) return;
    Locked lock(device_);
    mixer_->set_master_volume(volume);
}

void SdlAudioDevice::set_headphones(bool on) {
    // Remembered even without a mixer, since `try_open` hands it to the one it creates.
    headphones_ = on;
    if (!mixer_) return;
    Locked lock(device_);
    mixer_->set_headphones(on);
}

bool SdlAudioDevice::headphones() const {
    if (!mixer_) return false;
    Locked lock(device_);
    return mixer_->headphones();
}

void SdlAudioDevice::set_room(std::string_view preset) {
    if (!mixer_) return;
    Locked lock(device_);
    mixer_->set_room(preset);
}

size_t SdlAudioDevice::voice_count() const {
    if (!mixer_) return 0;
    Locked lock(device_);
    return mixer_->voice_count();
}

} // namespace th
