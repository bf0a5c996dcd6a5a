/*
 * Plays the game's sounds in the page, one OpenAL source per voice, and keeps them in step with
 * the scene. A play goes either into waiting_, while the browser still holds sound back, or
 * through start, which picks a cached buffer, makes the OpenAL source and records a Voice. Once
 * follow has hooked it to the frame start, update starts what waited, moves the listener,
 * refreshes levels and forgets sources that are gone or silent. The lists identify a source by its
 * address, and the Handle kept beside it tells whether the object still exists. The exported
 * functions at the end read the counters through open_device.
 */
#include "platform/backends/web/web_audio_device.h"

#include "platform/backends/desktop/sdl_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace th {

namespace {

// Not owned: set when open succeeds and cleared by that device's destructor, so the exported
// functions find either a live device or null.
WebAudioDevice* open_device = nullptr;

// Gives a gain OpenAL accepts: -0.5 becomes 0, while 3.0 stays 3.0 because there is no upper
// bound. NaN needs its own test, since std::max(NaN, 0) would return the NaN.
float held_level(float v) {
    return std::isnan(v) ? 0.0f : std::max(v, 0.0f);
}

} // namespace

WebAudioDevice* WebAudioDevice::instance() {
    return open_device;
}

std::unique_ptr<WebAudioDevice> WebAudioDevice::open() {
    std::unique_ptr<WebAudioDevice> d(new WebAudioDevice());
    d->device_ = alcOpenDevice(nullptr);
    if (!d->device_) {
        log_error("the browser gives the page no sound (no Web Audio); the game plays silent");
        return nullptr;
    }
    d->context_ = alcCreateContext(d->device_, nullptr);
    if (!d->context_ || !alcMakeContextCurrent(d->context_)) {
        log_error("the page's sound could not be set up; the game plays silent");
        if (d->context_) alcDestroyContext(d->context_);
        alcCloseDevice(d->device_);
        // The destructor still runs on this half-opened device; a null context_ makes it return
        // early instead of closing the same handles twice.
        d->context_ = nullptr;
        d->device_ = nullptr;
        return nullptr;
    }
    ALCint rate = 0;
    alcGetIntegerv(d->device_, ALC_FREQUENCY, 1, &rate);
    // An output rate of 44100 is taken over; a failed query leaves 0, which keeps the default of
    // 48000.
    if (rate >= 8000) d->rate_ = rate;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);
    // The window's limiter, here the browser's: a fast compressor at a high ratio just under full
    // scale between the library's output and the speakers, so the loud cues and a battle's sum
    // stay in.
    // clang-format off
    const int limited = EM_ASM_INT({
        var c = AL.currentCtx;
        if (!c || !c.gain || !c.audioCtx.createDynamicsCompressor) return 0;
        var a = c.audioCtx;
        var l = a.createDynamicsCompressor();
        l.threshold.value = -3; l.knee.value = 0; l.ratio.value = 20;
        l.attack.value = 0.001; l.release.value = 0.1;
        c.gain.disconnect();
        c.gain.connect(l);
        l.connect(a.destination);
        Module.thSound = {};
        Module.thSound.limiter = l;
        Module.thSound.audioContext = a;
        return 1;
    });
    // clang-format on
    if (!limited) log_warning("the page's sound has no limiter here; the loudest cues may clip");
    log_info("page sound open: {} frames a second", d->rate_);
    open_device = d.get();
    return d;
}

WebAudioDevice::~WebAudioDevice() {
    // The hook goes first because its callback holds this pointer and would run update on a device
    // being torn down.
    hook_.remove();
    if (open_device == this) open_device = nullptr;
    if (!context_) return;
    // Sources go before buffers: OpenAL refuses to delete a buffer that is still attached to a
    // source.
    for (const Voice& v : voices_)
        alDeleteSources(1, &v.id);
    for (auto& [clip, b] : buffers_) {
        if (b.mono) alDeleteBuffers(1, &b.mono);
        if (b.stereo) alDeleteBuffers(1, &b.stereo);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

bool WebAudioDevice::running() const {
    // clang-format off
    return context_ && EM_ASM_INT({
               var c = AL.currentCtx;
               return c && c.audioCtx.state === 'running' ? 1 : 0;
           }) == 1;
    // clang-format on
}

void WebAudioDevice::play(const AudioSource& source, const ClipRef& clip, float volume_scale,
                          bool one_shot) {
    // An empty clip is ignored before anything changes, so the source's current main sound plays
    // on.
    if (!context_ || !clip || clip->frames() == 0 || !clip->has_samples()) return;
    // Overwrites an existing entry, so a new source at a reused address does not inherit the old
    // one's dead handle.
    sources_.insert_or_assign(&source, Handle<const AudioSource>(&source));
    // A new main sound replaces the one still waiting, which keeps at most one waiting entry per
    // source; a one-shot leaves it alone.
    if (!one_shot)
        std::erase_if(waiting_, [&](const Waiting& w) { return w.source.get() == &source; });
    if (!running()) {
        ++held_back_;
        // The old main sound ends even though the new one cannot start yet. A main sound that does
        // not loop is dropped like a one-shot, but held_back_ counts it too.
        if (!one_shot) {
            stop_main(&source);
            if (source.loop)
                waiting_.push_back({Handle<const AudioSource>(&source), clip, volume_scale});
        }
        return;
    }
    start(source, clip, volume_scale, one_shot);
}

void WebAudioDevice::start(const AudioSource& source, const ClipRef& clip, float volume_scale,
                           bool one_shot) {
    float level = 0.0f;
    const MixerPlace place = SdlAudioDevice::place_of(source, level);
    if (place.placed) follow_listener(source.object().engine());
    // Finished voices are released first, so their OpenAL sources are free again before a new one
    // is requested.
    drop_finished();
    if (!one_shot) stop_main(&source);
    const unsigned buffer = buffer_for(clip, place.placed);
    if (!buffer) return;
    Voice v{&source, 0, held_level(level), held_level(volume_scale), one_shot, place};
    // Clears any earlier error, so that the check below reports only on alGenSources.
    alGetError();
    alGenSources(1, &v.id);
    if (alGetError() != AL_NO_ERROR) {
        log_warning("too many sounds at once; '{}' is not played", clip->name());
        return;
    }
    alSourcei(v.id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.id, AL_LOOPING, source.loop && !one_shot ? AL_TRUE : AL_FALSE);
    // Gain and place are set before playback, so the first samples are already heard at the right
    // level.
    apply(v);
    alSourcePlay(v.id);
    ++started_;
    if (place.placed) ++placed_started_;
    ++started_by_clip_[clip->name()];
    voices_.push_back(v);
}

// Converts a clip at most once per form, mono for placed voices and stereo for flat ones. A result
// of 0 is not treated as cached, so the next play tries again.
unsigned WebAudioDevice::buffer_for(const ClipRef& clip, bool placed) {
    Buffers& b = buffers_[clip.get()];
    b.clip = clip;
    unsigned& id = placed ? b.mono : b.stereo;
    if (id) return id;
    id = AudioMixer::make_buffer(*clip, rate_, placed);
    return id;
}

void WebAudioDevice::apply(const Voice& v) const {
    AudioMixer::place_source(v.id, v.level * v.volume_scale, v.place);
}

bool WebAudioDevice::sounding(const Voice& v) const {
    // If the query fails the voice counts as finished.
    ALint state = AL_STOPPED;
    alGetSourcei(v.id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void WebAudioDevice::drop_finished() {
    std::erase_if(voices_, [&](const Voice& v) {
        if (sounding(v)) return false;
        alDeleteSources(1, &v.id);
        return true;
    });
}

void WebAudioDevice::drop_unused_buffers() {
    // A clip nobody else holds any more (its scene is gone) and no voice plays is let go.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        Buffers& b = it->second;
        // The cache's own reference counts as one, so a count above 1 means the clip is still held
        // elsewhere.
        if (b.clip.use_count() > 1) {
            ++it;
            continue;
        }
        if (b.mono) alDeleteBuffers(1, &b.mono);
        if (b.stereo) alDeleteBuffers(1, &b.stereo);
        it = buffers_.erase(it);
    }
}

// Ends the main sound and leaves the source's one-shots playing. Both passes must test the same
// condition, or a voice would keep a deleted id.
void WebAudioDevice::stop_main(const AudioSource* source) {
    for (const Voice& v : voices_)
        if (v.source == source && !v.one_shot) alDeleteSources(1, &v.id);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source && !v.one_shot; });
}

void WebAudioDevice::stop(const AudioSource& source) {
    sources_.erase(&source);
    std::erase_if(waiting_, [&](const Waiting& w) { return w.source.get() == &source; });
    for (const Voice& v : voices_)
        if (v.source == &source) alDeleteSources(1, &v.id);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == &source; });
}

bool WebAudioDevice::is_playing(const AudioSource& source) const {
    // Music still waiting for the page's sound counts as playing, although nothing is heard yet.
    if (std::any_of(waiting_.begin(), waiting_.end(),
                    [&](const Waiting& w) { return w.source.get() == &source; }))
        return true;
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == &source && sounding(v); });
}

int WebAudioDevice::started_of(std::string_view clip) const {
    const auto it = started_by_clip_.find(clip);
    return it == started_by_clip_.end() ? 0 : it->second;
}

// Counting also cleans up, which is why this is not const: finished voices go first, so their
// sources no longer hold the buffers checked next.
size_t WebAudioDevice::voice_count() {
    drop_finished();
    drop_unused_buffers();
    return voices_.size();
}

void WebAudioDevice::follow_listener(Engine& engine) {
    const SceneObject* listener = engine.find_with_tag(AudioSource::listener_tag);
    if (!listener) return;
    const Transform& t = listener->transform();
    // OpenAL takes the orientation as six floats, the forward vector first and then up.
    ALfloat p[3], o[6];
    AudioMixer::to_al(t.position(), p);
    AudioMixer::to_al(t.forward(), o);
    AudioMixer::to_al(t.up(), o + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, o);
}

void WebAudioDevice::update() {
    if (!context_) return;
    if (!waiting_.empty() && running()) {
        // The list is emptied before anything starts, so each entry is tried once; those whose
        // source has gone are skipped.
        std::vector<Waiting> now;
        now.swap(waiting_);
        for (const Waiting& w : now)
            if (const AudioSource* source = w.source.get())
                start(*source, w.clip, w.volume_scale, false);
    }
    if (engine_) follow_listener(*engine_);
    for (auto it = sources_.begin(); it != sources_.end();) {
        const AudioSource* source = it->second.get();
        const bool waits = std::any_of(waiting_.begin(), waiting_.end(), [&](const Waiting& w) {
            return w.source.get() == it->first;
        });
        // The object is gone, so it->first serves only as an identity to find its voices and must
        // not be dereferenced.
        if (!source) {
            for (const Voice& v : voices_)
                if (v.source == it->first) alDeleteSources(1, &v.id);
            std::erase_if(voices_, [&](const Voice& v) { return v.source == it->first; });
            std::erase_if(waiting_, [&](const Waiting& w) { return !w.source.get(); });
            it = sources_.erase(it);
            continue;
        }
        // Nothing sounds or waits, so the source is no longer tracked; its next play adds it
        // again.
        if (!waits && !is_playing(*source)) {
            it = sources_.erase(it);
            continue;
        }
        float level = 0.0f;
        const MixerPlace place = SdlAudioDevice::place_of(*source, level);
        for (Voice& v : voices_) {
            if (v.source != source) continue;
            v.level = held_level(level);
            // A voice keeps the kind of place it started with, because its buffer was chosen for
            // it: a flat voice on a stereo buffer takes new levels but is not moved into the
            // world.
            if (v.place.placed == place.placed) v.place = place;
            apply(v);
        }
        ++it;
    }
}

void WebAudioDevice::follow(Engine& engine) {
    // Kept as a plain pointer that update uses to find the listener, so the engine must outlive
    // the updates.
    engine_ = &engine;
    hook_.install(engine, [this] { update(); });
}

} // namespace th

extern "C" {
/// The page's sound, for its tests: 0, OpenAL sources started; 1, plays asked for before the
/// sound ran; 2, voices sounding now; 3, 1 while the page's sound runs; 4, sources started placed
/// in the world; -1 without a device.
EMSCRIPTEN_KEEPALIVE double web_sound_stats(int which) {
    // Any number without a case of its own, 3 included, answers whether the sound runs. Asking for
    // 2 also releases finished voices and unused buffers.
    th::WebAudioDevice* d = th::WebAudioDevice::instance();
    if (!d) return -1.0;
    switch (which) {
    case 0:
        return static_cast<double>(d->sources_started());
    case 1:
        return static_cast<double>(d->held_back());
    case 2:
        return static_cast<double>(d->voice_count());
    case 4:
        return static_cast<double>(d->placed_started());
    default:
        return d->running() ? 1.0 : 0.0;
    }
}
/// How many OpenAL sources were started with the clip named `clip`.
EMSCRIPTEN_KEEPALIVE int web_sound_started(const char* clip) {
    th::WebAudioDevice* d = th::WebAudioDevice::instance();
    return d && clip ? d->started_of(clip) : 0;
}
}
