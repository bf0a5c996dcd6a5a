/*
 * Mixes voices through an OpenAL Soft loopback device into a buffer the caller gives, instead of
 * playing to hardware. start() converts a clip to the mixer's rate, keeps the result in a cache by
 * clip and creates one source per voice; mix() then pulls the rendered frames and runs them
 * through the limiter or a plain clamp. Methods that make AL calls select the context on the
 * calling thread first. Finished voices are released in start() and voice_count(), and unused
 * buffers in voice_count().
 */
#include "platform/backends/desktop/audio_mixer.h"

#include "platform/core/log.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>
#include <samplerate.h>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

// NaN needs its own test because std::max(NaN, 0) gives NaN back. There is no upper bound here,
// since levels above 1 are allowed.
float held_level(float v) {
    return std::isnan(v) ? 0.0f : std::max(v, 0.0f);
}

struct RoomPreset {
    const char* name;
    EFXEAXREVERBPROPERTIES props;
};
// A short reverb each: open ground, a street between houses, a shed of metal and concrete.
const RoomPreset room_table[] = {
    {"outdoors", EFX_REVERB_PRESET_OUTDOORS_BACKYARD},
    {"street", EFX_REVERB_PRESET_CITY_STREETS},
    {"hall", EFX_REVERB_PRESET_FACTORY_MEDIUMROOM},
};

// Fills the effect object alone; a slot takes a copy of the settings when the effect is attached,
// so set_room() attaches it again after each load. The type is set first because the parameters
// belong to it.
void load_reverb(ALuint effect, const EFXEAXREVERBPROPERTIES& r) {
    if (alGetEnumValue("AL_EFFECT_EAXREVERB") != 0) {
        alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
        alEffectf(effect, AL_EAXREVERB_DENSITY, r.flDensity);
        alEffectf(effect, AL_EAXREVERB_DIFFUSION, r.flDiffusion);
        alEffectf(effect, AL_EAXREVERB_GAIN, r.flGain);
        alEffectf(effect, AL_EAXREVERB_GAINHF, r.flGainHF);
        alEffectf(effect, AL_EAXREVERB_GAINLF, r.flGainLF);
        alEffectf(effect, AL_EAXREVERB_DECAY_TIME, r.flDecayTime);
        alEffectf(effect, AL_EAXREVERB_DECAY_HFRATIO, r.flDecayHFRatio);
        alEffectf(effect, AL_EAXREVERB_DECAY_LFRATIO, r.flDecayLFRatio);
        alEffectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
        alEffectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
        alEffectfv(effect, AL_EAXREVERB_REFLECTIONS_PAN, r.flReflectionsPan);
        alEffectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
        alEffectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
        alEffectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, r.flLateReverbPan);
        alEffectf(effect, AL_EAXREVERB_ECHO_TIME, r.flEchoTime);
        alEffectf(effect, AL_EAXREVERB_ECHO_DEPTH, r.flEchoDepth);
        alEffectf(effect, AL_EAXREVERB_MODULATION_TIME, r.flModulationTime);
        alEffectf(effect, AL_EAXREVERB_MODULATION_DEPTH, r.flModulationDepth);
        alEffectf(effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
        alEffectf(effect, AL_EAXREVERB_HFREFERENCE, r.flHFReference);
        alEffectf(effect, AL_EAXREVERB_LFREFERENCE, r.flLFReference);
        alEffectf(effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
        alEffecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
        return;
    }
    // The plain reverb has no low-frequency, pan, echo or modulation settings, so those parts of
    // the preset are left out.
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    alEffectf(effect, AL_REVERB_DENSITY, r.flDensity);
    alEffectf(effect, AL_REVERB_DIFFUSION, r.flDiffusion);
    alEffectf(effect, AL_REVERB_GAIN, r.flGain);
    alEffectf(effect, AL_REVERB_GAINHF, r.flGainHF);
    alEffectf(effect, AL_REVERB_DECAY_TIME, r.flDecayTime);
    alEffectf(effect, AL_REVERB_DECAY_HFRATIO, r.flDecayHFRatio);
    alEffectf(effect, AL_REVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
    alEffectf(effect, AL_REVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
    alEffectf(effect, AL_REVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
    alEffectf(effect, AL_REVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
    alEffectf(effect, AL_REVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
    alEffectf(effect, AL_REVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
    alEffecti(effect, AL_REVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
}

/// `clip`'s samples at `rate`, in `channels` (1: the clip's channels averaged; 2: a mono clip on
/// both sides), converted by libsamplerate when the clip has another rate.
std::vector<float> convert_clip(const AudioClip& clip, int rate, int channels) {
    const int cc = clip.channels();
    const int64_t frames = clip.frames();
    // Channels are shaped before the rate changes, so the converter handles one or two channels
    // whatever the clip has.
    std::vector<float> shaped(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    const std::vector<float>& s = clip.samples();
    for (int64_t f = 0; f < frames; ++f) {
        const float* in = &s[static_cast<size_t>(f * cc)];
        float* out = &shaped[static_cast<size_t>(f * channels)];
        if (channels == 1) {
            float sum = 0.0f;
            for (int c = 0; c < cc; ++c)
                sum += in[c];
            out[0] = sum / static_cast<float>(cc);
        } else {
            out[0] = in[0];
            // A mono clip has cc - 1 = 0 and repeats its one sample; a clip of more than two
            // channels keeps its first two.
            out[1] = in[std::min(1, cc - 1)];
        }
    }
    if (clip.sample_rate() == rate) return shaped;
    const double ratio = static_cast<double>(rate) / clip.sample_rate();
    // Room for the rounded-up length and 16 frames more: 1000 frames from 22050 to 48000 come to
    // 2177, so 2193 are reserved.
    std::vector<float> out(
        static_cast<size_t>(std::ceil(static_cast<double>(frames) * ratio) + 16) *
        static_cast<size_t>(channels));
    SRC_DATA data{};
    data.data_in = shaped.data();
    data.input_frames = static_cast<long>(frames);
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size() / static_cast<size_t>(channels));
    data.src_ratio = ratio;
    if (const int error = src_simple(&data, SRC_SINC_FASTEST, channels); error != 0) {
        log_error("clip '{}' could not be converted to {} samples a second: {}", clip.name(), rate,
                  src_strerror(error));
        return {};
    }
    // Cut to the frames really made; the unused tail would otherwise be heard as silence at the
    // end or in a loop.
    out.resize(static_cast<size_t>(data.output_frames_gen) * static_cast<size_t>(channels));
    return out;
}

} // namespace

std::vector<float> AudioMixer::converted(const AudioClip& clip, int rate, int channels) {
    return convert_clip(clip, rate, channels);
}

// limiter_ is built from rate_, so rate_ has to be declared before it in the class. A failure
// leaves no context, and the object then mixes silence.
AudioMixer::AudioMixer(int sample_rate, bool headphones)
    : rate_(std::max(sample_rate, 8000)), limiter_(rate_, channels()) {
    device_ = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device_) {
        log_error("the sound library could not open its mixer");
        return;
    }
    // Pairs of name and value, ended by 0. The library's own limiter is off because limiter_ does
    // that work. Headphone rendering is a request that may be refused, so the outcome is read back
    // below.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 rate_,
                                 ALC_HRTF_SOFT,
                                 headphones ? ALC_TRUE : ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    context_ = alcCreateContext(device_, attributes);
    if (!context_) {
        log_error("the sound library could not mix {} stereo frames a second", rate_);
        alcCloseDevice(device_);
        // Cleared so that the closed device is not used or closed again; the destructor returns
        // early when there is no context.
        device_ = nullptr;
        return;
    }
    select();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);
    ALCint hrtf = ALC_FALSE;
    alcGetIntegerv(device_, ALC_HRTF_SOFT, 1, &hrtf);
    hrtf_ = hrtf == ALC_TRUE;
    if (alcIsExtensionPresent(device_, "ALC_EXT_EFX")) {
        alGenAuxiliaryEffectSlots(1, &slot_);
        alGenEffects(1, &effect_);
        // Zero in slot_ means no room sound, which apply() and set_room() both test.
        if (alGetError() != AL_NO_ERROR) slot_ = effect_ = 0;
    }
}

// Sources go first, because the library refuses to delete buffers and effect slots that a source
// still uses. The context is taken off this thread before it is destroyed, and the device closes
// last.
AudioMixer::~AudioMixer() {
    if (!context_) return;
    select();
    for (const Voice& v : voices_)
        alDeleteSources(1, &v.id);
    voices_.clear();
    for (auto& [clip, b] : buffers_) {
        if (b.mono) alDeleteBuffers(1, &b.mono);
        if (b.stereo) alDeleteBuffers(1, &b.stereo);
    }
    if (slot_) alDeleteAuxiliaryEffectSlots(1, &slot_);
    if (effect_) alDeleteEffects(1, &effect_);
    alcSetThreadContext(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// The context is set for the calling thread alone, so AL calls that follow reach this mixer
// whatever context other threads use.
void AudioMixer::select() const {
    alcSetThreadContext(context_);
}

void AudioMixer::set_master_volume(float volume) {
    // NaN would pass through std::clamp unchanged, so it is turned into silence first.
    master_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (!ok()) return;
    select();
    alListenerf(AL_GAIN, master_);
}

// Finds or makes the clip's mono or stereo buffer, each on first need. The entry holds the clip
// itself, so the address used as key cannot pass to another clip. A failed upload leaves 0, and
// the next call tries again.
unsigned AudioMixer::buffer_for(const ClipRef& clip, bool placed) {
    Buffers& b = buffers_[clip.get()];
    b.clip = clip;
    unsigned& id = placed ? b.mono : b.stereo;
    if (id) return id;
    id = make_buffer(*clip, rate_, placed);
    return id;
}

unsigned AudioMixer::make_buffer(const AudioClip& clip, int rate, bool placed) {
    // Placed sounds have to be mono, since OpenAL does not position buffers of several channels.
    const std::vector<float> samples = converted(clip, rate, placed ? 1 : 2);
    if (samples.empty()) return 0;
    ALuint id = 0;
    alGenBuffers(1, &id);
    // Only this upload's error counts, not one an earlier call left behind.
    alGetError();
    alBufferData(id, placed ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(float)), rate);
    if (alGetError() != AL_NO_ERROR) {
        log_error("clip '{}' could not be handed to the sound library", clip.name());
        alDeleteBuffers(1, &id);
        return 0;
    }
    return id;
}

// Flips z between the game's axes and OpenAL's, so (0, 0, 5) becomes (0, 0, -5). Positions and
// directions must both pass through here, or the sides and the front would disagree.
void AudioMixer::to_al(const glm::vec3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

void AudioMixer::place_source(unsigned source, float gain, const Place& place) {
    const ALuint s = source;
    alSourcef(s, AL_GAIN, gain);
    if (place.placed) {
        ALfloat p[3];
        to_al(place.position, p);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(s, AL_POSITION, p);
        // With a rolloff of 1 the gain is the near distance over the actual one: near 2, heard
        // from 4, gives 0.5. Inside the near distance it stays full, and past the far distance it
        // falls no further.
        alSourcef(s, AL_REFERENCE_DISTANCE, std::max(place.near_distance, 0.01f));
        alSourcef(s, AL_MAX_DISTANCE, std::max(place.far_distance, 0.01f));
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // Pinned to the listener with no rolloff, so the sound keeps its level wherever the
        // listener goes.
        const ALfloat here[3] = {0.0f, 0.0f, 0.0f};
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(s, AL_POSITION, here);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

void AudioMixer::apply(const Voice& v) const {
    const ALuint s = v.id;
    place_source(s, v.level * v.volume_scale, v.place);
    // An unplaced voice goes through the room when its place asks for it. Writing the null slot
    // otherwise also undoes an earlier send.
    const bool room = slot_ && (v.place.placed || v.place.in_room);
    alSource3i(s, AL_AUXILIARY_SEND_FILTER, room ? static_cast<ALint>(slot_) : AL_EFFECTSLOT_NULL,
               0, AL_FILTER_NULL);
}

// Starts a voice for a source. One-shots pile up beside what already plays, while another sound
// replaces the source's earlier one that was not a one-shot. The old voice is gone before the new
// buffer is ready, so a clip that fails to convert leaves that part silent.
void AudioMixer::start(SourceKey source, const ClipRef& clip, float level, float volume_scale,
                       bool one_shot, bool loop, const Place& place) {
    if (!ok() || !clip || clip->frames() == 0 || !clip->has_samples()) return;
    select();
    drop_finished();
    // Both passes must use the same condition, or a voice would stay behind with a deleted source.
    // Deleting a playing source stops it.
    if (!one_shot) {
        for (const Voice& v : voices_)
            if (v.source == source && !v.one_shot) alDeleteSources(1, &v.id);
        std::erase_if(voices_, [&](const Voice& v) { return v.source == source && !v.one_shot; });
    }
    const unsigned buffer = buffer_for(clip, place.placed);
    if (!buffer) return;
    // The id is 0 until alGenSources fills it. A one-shot is not looped, so it ends by itself and
    // can be dropped.
    Voice v{
        source, 0, clip, held_level(level), held_level(volume_scale), one_shot, loop && !one_shot,
        place};
    alGenSources(1, &v.id);
    if (alGetError() != AL_NO_ERROR) {
        log_warning("too many sounds at once; '{}' is not played", clip->name());
        return;
    }
    alSourcei(v.id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.id, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    // The loud cues are raised up to five times; the limiter, not the library, keeps them in.
    alSourcef(v.id, AL_MAX_GAIN, 16.0f);
    // Unplaced sound goes straight to its output channels, without passing through headphone
    // rendering.
    alSourcei(v.id, AL_DIRECT_CHANNELS_SOFT, place.placed ? AL_FALSE : AL_TRUE);
    // Gain, position and room send are set before playing, so the first frames are already right.
    apply(v);
    alSourcePlay(v.id);
    voices_.push_back(std::move(v));
}

// Converts and uploads ahead of time, so that a later start() with the same clip and placing finds
// its buffer ready.
void AudioMixer::prepare(const ClipRef& clip, bool placed) {
    if (!ok() || !clip || clip->frames() == 0) return;
    select();
    buffer_for(clip, placed);
}

// Ends the source's one-shots as well, unlike the replacement in start().
void AudioMixer::stop(SourceKey source) {
    if (!ok()) return;
    select();
    for (const Voice& v : voices_)
        if (v.source == source) alDeleteSources(1, &v.id);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

void AudioMixer::set_level(SourceKey source, float level) {
    if (!ok()) return;
    select();
    for (Voice& v : voices_)
        if (v.source == source) {
            v.level = held_level(level);
            alSourcef(v.id, AL_GAIN, v.level * v.volume_scale);
        }
}

// A voice whose placed flag differs is passed over, since its mono or stereo buffer was chosen by
// that flag when it started.
void AudioMixer::set_place(SourceKey source, const Place& place) {
    if (!ok()) return;
    select();
    for (Voice& v : voices_)
        if (v.source == source && v.place.placed == place.placed) {
            v.place = place;
            apply(v);
        }
}

void AudioMixer::set_listener(const glm::vec3& position, const glm::vec3& forward,
                              const glm::vec3& up) {
    if (!ok()) return;
    select();
    ALfloat p[3], o[6];
    to_al(position, p);
    to_al(forward, o);
    // OpenAL takes the orientation as six floats, forward first and then up.
    to_al(up, o + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, o);
}

// The state starts as stopped, so a query that fails counts as finished.
bool AudioMixer::sounding(const Voice& v) const {
    ALint state = AL_STOPPED;
    alGetSourcei(v.id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// The test itself deletes the source of a finished voice, so source and voice leave together.
void AudioMixer::drop_finished() {
    std::erase_if(voices_, [&](const Voice& v) {
        if (sounding(v)) return false;
        alDeleteSources(1, &v.id);
        return true;
    });
}

void AudioMixer::drop_unused_buffers() {
    // A clip nobody else holds any more (its scene is gone) and no voice plays is let go.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        Buffers& b = it->second;
        // The cache entry holds one reference and each voice another, so a count of 1 means nobody
        // else has the clip. voice_count() drops finished voices first, as they would keep both
        // the clip and its buffer in use.
        if (b.clip.use_count() > 1) {
            ++it;
            continue;
        }
        if (b.mono) alDeleteBuffers(1, &b.mono);
        if (b.stereo) alDeleteBuffers(1, &b.stereo);
        it = buffers_.erase(it);
    }
}

// Asks the library for the state, because a finished voice stays in voices_ until it is dropped.
bool AudioMixer::playing(SourceKey source) {
    if (!ok()) return false;
    select();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == source && sounding(v); });
}

size_t AudioMixer::voice_count() {
    if (!ok()) return 0;
    select();
    drop_finished();
    drop_unused_buffers();
    return voices_.size();
}

bool AudioMixer::set_headphones(bool on) {
    if (!ok()) return false;
    // Apart from the headphone entry this repeats the constructor's list, and the two must stay
    // alike: mix() counts on stereo floats at rate_.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 rate_,
                                 ALC_HRTF_SOFT,
                                 on ? ALC_TRUE : ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    alcResetDeviceSOFT(device_, attributes);
    ALCint hrtf = ALC_FALSE;
    alcGetIntegerv(device_, ALC_HRTF_SOFT, 1, &hrtf);
    hrtf_ = hrtf == ALC_TRUE;
    if (on && !hrtf_)
        log_info("the sound library has no headphone rendering here; sound stays stereo");
    // What the device reports after the reset, so false means either turned off or refused.
    return hrtf_;
}

std::vector<std::string> AudioMixer::room_presets() {
    std::vector<std::string> out;
    for (const RoomPreset& r : room_table)
        out.emplace_back(r.name);
    return out;
}

void AudioMixer::set_room(std::string_view preset) {
    if (!ok() || !slot_) return;
    const RoomPreset* found = nullptr;
    for (const RoomPreset& r : room_table)
        if (preset == r.name) found = &r;
    const std::string wanted = found ? found->name : "";
    // Naming the current room again returns here without reloading the effect.
    if (wanted == room_) return;
    if (!preset.empty() && !found) log_warning("no room sound is called '{}'", preset);
    select();
    room_ = wanted;
    if (found) {
        load_reverb(effect_, found->props);
        // Attached anew even though the effect is the same object, because the slot keeps the
        // settings it copied last time.
        alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect_));
    } else {
        // An empty slot gives no reverb, so the voices can keep their sends to it.
        alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    }
}

// Writes frames times channels floats, so `out` must have room for that many. Without a working
// mixer it writes silence, which leaves no stale samples in the caller's buffer.
void AudioMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    const size_t n = static_cast<size_t>(frames) * channels();
    if (!ok()) {
        std::fill(out, out + n, 0.0f);
        return;
    }
    alcRenderSamplesSOFT(device_, out, frames);
    if (limiting_) {
        limiter_.process(out, frames);
        return;
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace th
