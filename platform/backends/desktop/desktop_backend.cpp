/*
 * Runs the game in an SDL window drawn with OpenGL. start() opens the window and context, builds
 * the renderers and input, and installs the desktop's sound, link and share services; the
 * destructor takes them down again. Each frame goes through step_and_draw(), which applies
 * settings, pumps events, feeds input, steps the engine and draws, and then through present(),
 * which swaps the buffers. The two are kept apart so that screenshot() can read a frame back
 * before it is swapped away. run() repeats frames at the rate the game asks for.
 */
#include "platform/backends/desktop/desktop_backend.h"

#include "platform/backends/desktop/model_library.h"
#include "platform/backends/desktop/model_view_renderer.h"

#include "platform/app/application.h"
#include "platform/app/camera.h"
#include "platform/app/display_settings.h"
#include "platform/app/game_data.h"
#include "platform/app/graphics_settings.h"
#include "platform/app/link_opener.h"
#include "platform/app/screen.h"
#include "platform/audio/audio_device.h"
#include "platform/backends/desktop/ad_overlay.h"
#include "platform/backends/desktop/combat_overlay.h"
#include "platform/backends/desktop/desktop_link_opener.h"
#include "platform/backends/desktop/desktop_share.h"
#include "platform/backends/desktop/saving_notice.h"
#include "platform/backends/desktop/screenshot.h"
#include "platform/backends/desktop/sdl_audio_device.h"
#include "platform/backends/desktop/sdl_event_file.h"
#include "platform/backends/desktop/sdl_input.h"
#include "platform/backends/desktop/ui_renderer.h"
#include "platform/backends/desktop/world_renderer.h"
#include "platform/backends/desktop/world_scene.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/pointer_dispatcher.h"
#include "platform/kit/character_damage.h"
#include "platform/kit/kit_layers.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ad_network.h"
#include "platform/services/share_service.h"
#include "platform/ui/button.h"
#include "platform/ui/picture.h"
#include "platform/ui/ui_layout.h"

#include <SDL.h>

#include <cstdlib>

namespace th {

namespace {

// A variable that is set but empty counts as not set.
bool named(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

} // namespace

// Looks only at whether a display is named, not whether it answers; a server that cannot be
// reached shows up later, when SDL_Init fails.
bool DesktopBackend::display_available(std::string& why) {
    if (named("SDL_VIDEODRIVER") || named("DISPLAY") || named("WAYLAND_DISPLAY")) return true;
    why = "no display: no X or Wayland server is named (DISPLAY, WAYLAND_DISPLAY) and no SDL video "
          "driver "
          "was asked for (SDL_VIDEODRIVER=offscreen draws without one)";
    return false;
}

DesktopBackend::DesktopBackend(Engine& engine) : engine_(engine) {}

std::unique_ptr<DesktopBackend> DesktopBackend::open(Engine& engine, const DesktopOptions& options,
                                                     std::string& error) {
    std::unique_ptr<DesktopBackend> b(new DesktopBackend(engine));
    // On failure the half-built backend is destroyed here. That works because the destructor tests
    // each piece before undoing it.
    if (!b->start(options, error)) return nullptr;
    return b;
}

// The order matters: SDL first, then the context's attributes, the window, the context, the GL
// functions, and only then the renderers that call them. Each failure fills `error` and returns at
// once.
bool DesktopBackend::start(const DesktopOptions& options, std::string& error) {
    // Taken before anything else, so that the time logged by present() covers the whole opening.
    opening_tick_ = SDL_GetPerformanceCounter();
    // Without this SDL would fall back to its offscreen driver by itself where there is no
    // display, and a player would get a window nobody sees.
    if (std::string why; !options.browser && !display_available(why)) {
        error = why;
        return false;
    }
    // A machine whose game controller support fails to start can still play, so a second try asks
    // for video alone.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("the window system did not start: ") + SDL_GetError();
        return false;
    }
    // Set only after SDL has started, since the destructor calls SDL_Quit on the strength of it.
    sdl_ = true;
    // SDL reads these attributes when the window and context are created, so setting them later
    // would have no effect. The browser gets OpenGL ES 3.0, which is what WebGL 2 offers; the
    // desktop gets 3.3 core.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.browser ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.browser ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why both sizes are kept from here on.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window_) {
        error = std::string("the window could not be opened: ") + SDL_GetError();
        return false;
    }
    // Records the mode the window really has; apply_display_settings() compares the saved choice
    // with it.
    fullscreen_ = options.fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string(options.browser ? "no WebGL 2 context could be made: "
                                            : "no OpenGL 3.3 context could be made: ") +
                SDL_GetError();
        return false;
    }
    // Needs a current context, which SDL_GL_CreateContext has just made.
    if (std::string missing; !gl_.load(missing)) {
        error = "the OpenGL driver lacks " + missing;
        return false;
    }
    // Adaptive sync first (a late frame shows at once), then plain sync; neither is fatal.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    // Read back rather than assumed, since the driver may have refused what was asked.
    swap_interval_ = SDL_GL_GetSwapInterval();

    // Made before the world scene and the model views, which both refer to it.
    models_ = std::make_unique<ModelLibrary>(game_data_dir() / "models");
    world_scene_ = std::make_unique<WorldScene>();
    world_scene_->figures = options.figures;
    world_scene_->library = models_.get();
    world_ = std::make_unique<WorldRenderer>();
    ui_ = std::make_unique<UiRenderer>();
    combat_ = std::make_unique<CombatOverlay>();
    // The interface's renderer is not started when the world's has failed, so `error` keeps the
    // first reason.
    if (!world_->init(gl_, error) || !ui_->init(gl_, options.font, error)) return false;
    model_views_ = std::make_unique<ModelViewRenderer>(gl_, *world_, *models_);

    // There is no input object yet to be told the sizes, so they are handed to it separately once
    // it is made.
    update_size();
    // This setting is shared beyond the backend, so the old value is kept for the destructor to
    // put back.
    previous_touch_from_mouse_ = Input::touch_from_mouse();
    Input::set_touch_from_mouse(true);
    pointers_ = std::make_unique<PointerDispatcher>(engine_);
    controls_ = std::make_unique<DesktopControls>(engine_, options.controls);
    input_ = std::make_unique<SdlInput>(*controls_);
    input_->set_sizes(window_size_, drawable_);
    events_ = options.events;
    if (options.touch) input_->hold_device(InputDevice::touch);
    if (options.sound) {
        audio_ = SdlAudioDevice::open();
        // Without a sound device the game goes on silently; the rest of the code tests `audio_`
        // before using it.
        if (audio_) {
            AudioDevice::install(audio_.get());
            audio_->follow(engine_);
        }
    }
    if (options.open_links) {
        links_ = std::make_unique<DesktopLinkOpener>();
        LinkOpener::install(links_.get());
    }
    // In the window the player ends the network's ads on their card.
    ad_overlay_ = std::make_unique<AdOverlay>();
    ad_overlay_->load(game_data_dir() / "ads");
    share_ = std::make_unique<DesktopShare>();
    ShareService::install(share_.get());
    previous_ads_interactive_ = AdNetwork::instance().interactive();
    AdNetwork::instance().set_interactive(true);
    last_tick_ = SDL_GetPerformanceCounter();
    log_info("window open: {}x{} pixels, video driver {}, {}", drawable_.x, drawable_.y,
             video_driver(), renderer_name());
    return true;
}

// Services are uninstalled before the objects behind them are freed, so that nobody is left
// holding a pointer to a dead one. Each step is guarded, because start() may have stopped
// anywhere.
DesktopBackend::~DesktopBackend() {
    if (ad_overlay_) AdNetwork::instance().set_interactive(previous_ads_interactive_);
    if (share_) ShareService::install(nullptr);
    if (links_) LinkOpener::install(nullptr);
    if (audio_) AudioDevice::install(nullptr);
    audio_.reset();
    if (input_) {
        // Mouse look is ended while the input object and the window still exist.
        input_->set_mouse_look(false);
        Input::set_touch_from_mouse(previous_touch_from_mouse_);
    }
    input_.reset();
    controls_.reset();
    pointers_.reset();
    // The renderers free their GPU objects while the context still lives.
    ui_.reset();
    model_views_.reset();
    world_.reset();
    // Goes from the inside out: the context belongs to the window, and the window to SDL.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_) SDL_Quit();
}

std::string DesktopBackend::video_driver() const {
    // SDL returns null here when no video driver has been started.
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

std::string DesktopBackend::renderer_name() const {
    // The function pointer is null until the GL functions are loaded, and the call itself can
    // return null; either way a question mark stands in.
    const GLubyte* r = gl_.GetString ? gl_.GetString(GL_RENDERER) : nullptr;
    const GLubyte* v = gl_.GetString ? gl_.GetString(GL_VERSION) : nullptr;
    return std::string(r ? reinterpret_cast<const char*>(r) : "?") + ", OpenGL " +
           (v ? reinterpret_cast<const char*>(v) : "?");
}

// Keeps two sizes: window units, in which SDL reports the mouse, and pixels, in which everything
// is drawn. On a dense display a window of 1280 × 720 may have 2560 × 1440 pixels.
void DesktopBackend::update_size() {
    SDL_GetWindowSize(window_, &window_size_.x, &window_size_.y);
    SDL_GL_GetDrawableSize(window_, &drawable_.x, &drawable_.y);
    // A window with no area would otherwise give later code a zero to divide by.
    drawable_ = glm::max(drawable_, glm::ivec2(1));
    Screen::set_size(drawable_.x, drawable_.y);
    if (input_) input_->set_sizes(window_size_, drawable_);
}

// Called every frame, so it acts only where a saved choice differs from the present state. A key
// never saved leaves the mode the window was opened with.
void DesktopBackend::apply_display_settings() {
    if (Prefs::has(display_settings::fullscreen_key) &&
        (Prefs::get_int(display_settings::fullscreen_key) != 0) != fullscreen_)
        set_fullscreen(Prefs::get_int(display_settings::fullscreen_key) != 0);
    if (Prefs::has(display_settings::vsync_key)) {
        const bool want = Prefs::get_int(display_settings::vsync_key) != 0;
        // Both 1 and -1 (adaptive) count as on.
        if (want != (swap_interval_ != 0)) {
            if (want && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
            if (!want) SDL_GL_SetSwapInterval(0);
            const int now = SDL_GL_GetSwapInterval();
            // A driver that cannot change it is told once, not every frame.
            if ((now != 0) != want)
                log_warning("vsync could not be turned {}", want ? "on" : "off");
            // Stores what was wanted, even when the driver refused: wanting sync but reading back
            // 0 is kept as 1. The next frame then sees no difference, so neither the attempt nor
            // the warning is repeated.
            swap_interval_ = want ? std::max(now, 1) : 0;
        }
    }
}

void DesktopBackend::set_fullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_warning("full screen could not be {}: {}", on ? "entered" : "left", SDL_GetError());
        // `fullscreen_` keeps its old value, since the window has not changed.
        return;
    }
    fullscreen_ = on;
    // The new size is taken at once instead of waiting for the window event, so this frame is
    // already laid out for it.
    update_size();
}

bool DesktopBackend::mouse_look() const {
    return input_->mouse_look();
}

InputDevice DesktopBackend::input_device() const {
    return input_->device();
}

// Empties SDL's queue and sends each event to the window, to an ad card, or to the input.
// `events_`, when there is one, gets its turn before the queue is read. Returns false once the
// window or the game itself has asked to quit.
bool DesktopBackend::pump_events() {
    if (events_) events_->before_events(engine_, window_, window_size_, drawable_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL sends this event for changes made by the player and by the program alike.
                update_size();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // step_and_draw() gives up mouse look while this is false, so the cursor is free
                // for other windows.
                focused_ = false;
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
                // The saved value is taken from `fullscreen_` after the switch, so a switch that
                // failed saves the mode still in use. Otherwise apply_display_settings() would
                // find a difference on the next frame.
                set_fullscreen(!fullscreen_);
                // F11 is the setting's own key: the choice is kept for the next start.
                Prefs::set_int(display_settings::fullscreen_key, fullscreen_ ? 1 : 0);
                break;
            }
            // Escape on an ad card works its button; the game under the card hears nothing.
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && ad_overlay_ &&
                AdOverlay::covering()) {
                // Repeats of a held key are ignored but still swallowed, so one press works the
                // button once.
                if (!e.key.repeat) ad_overlay_->back();
                break;
            }
            input_->handle(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            // An ad card on screen takes every tap; the game underneath hears none (releases
            // still reach it, so nothing stays held).
            if (ad_overlay_ && AdOverlay::covering()) {
                // Only a left click works the card; other buttons and fingers going down are
                // swallowed here.
                if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                    const glm::vec2 window_point(static_cast<float>(e.button.x),
                                                 static_cast<float>(e.button.y));
                    // The event is in window units while the card is laid out in pixels, so the
                    // point is converted first.
                    ad_overlay_->click(SdlInput::to_screen(window_point, window_size_, drawable_),
                                       drawable_);
                }
                break;
            }
            input_->handle(e);
            break;
        default:
            input_->handle(e);
            break;
        }
    }
    return !quit_ && !Application::quit_requested();
}

// Steps, draws and shows one frame; returns false when the game should end. The frame drawn on the
// way out is not shown.
bool DesktopBackend::frame(float real_seconds) {
    const bool going = step_and_draw(real_seconds);
    // The screen keeps the last frame drawn while a new scene waits for its first-frame step.
    if (going && drawn_) present();
    return going;
}

// Does everything for a frame except showing it. `drawn_` tells the caller whether there is a new
// picture, and the return value whether to go on; the two are independent.
bool DesktopBackend::step_and_draw(float real_seconds) {
    drawn_ = false;
    apply_display_settings();
    if (!pump_events()) {
        // The last frame is still drawn, so a screenshot taken now shows the scene as it is.
        draw();
        drawn_ = true;
        return false;
    }
    // Laid out before the step because mouse look depends on which controls are on screen now.
    // draw() lays out again, since the step may change them.
    const std::vector<UiNode> nodes = UiLayout::lay_out(glm::vec2(drawable_));
    // Holding Alt frees the cursor, to work the on-screen controls with the mouse.
    const bool alt = (SDL_GetModState() & KMOD_ALT) != 0;
    // By touch the mouse is a finger, as on the phone.
    const bool touch = input_->device() == InputDevice::touch;
    // The mouse turns the view only while all of these hold; losing one, such as the window's
    // focus, releases the cursor on the next frame.
    const bool look =
        focused_ && !alt && !touch && controls_->wants_mouse_look(nodes, glm::vec2(drawable_));
    // The cursor comes back near the middle, where the crosshair was, but never on a button: a
    // pause must not leave it resting on RESTART.
    if (look != input_->mouse_look())
        input_->set_mouse_look(look, look ? glm::vec2(0.0f) : free_spot(nodes));
    // Input goes in before the step, so that the game reacts to it in this same frame.
    input_->frame(real_seconds);
    engine_.step(real_seconds);
    // A scene that has not had its first-frame step is not drawn; `drawn_` then stays false and
    // the old picture remains.
    if (engine_.scene_started()) {
        draw();
        drawn_ = true;
    }
    // Checked again because the step itself may have asked to quit.
    return !quit_ && !Application::quit_requested();
}

const WorldRenderer::Quality& DesktopBackend::graphics() const {
    return world_->quality();
}

// Draws again after the wait so that the picture shows the finished models in place of whatever
// stood in for them.
void DesktopBackend::wait_for_models() {
    models_->wait();
    draw();
}

// Draws the current state into the back buffer without advancing the game, so it can be called
// again for the same moment. The layers go on from back to front: world, interface, then the
// overlays.
void DesktopBackend::draw() {
    gl_.Viewport(0, 0, drawable_.x, drawable_.y);
    world_scene_->screen = drawable_;
    // The player's choice, read every frame: a change in the settings shows at once.
    world_->set_quality(WorldRenderer::Quality::of(GraphicsSettings::saved()));
    // Set before collect(), which gathers the scene it applies to.
    world_scene_->particle_share = world_->quality().particles;
    world_scene_->collect(engine_);
    // Whether the scene is only a backdrop is known after collect(), so the quality is lowered
    // here, starting from the player's choice set above.
    if (world_scene_->light.backdrop)
        world_->set_quality(WorldRenderer::Quality::behind_menus(world_->quality()));
    const std::vector<UiNode> nodes = UiLayout::lay_out(glm::vec2(drawable_));
    // A menu's opaque panel over the whole screen: the world under it is not drawn at all.
    world_hidden_ = UiRenderer::hides_world(nodes, glm::vec2(drawable_), input_->device());
    if (world_hidden_) {
        // Clearing still has to happen, or the last frame's world would remain in the buffer.
        gl_.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        world_->draw(*world_scene_, drawable_);
    }
    // Comes before the interface, which is handed these views through `look`.
    model_views_->draw(nodes, engine_.real_time(), drawable_);
    UiLook look;
    look.model_views = model_views_.get();
    look.device = input_->device();
    look.aim_on_enemy = aim_on_enemy();
    // Updated even when the world is hidden, so that its remembered hit points and counts keep up
    // with the fight.
    combat_->update(engine_, engine_.real_time(), glm::vec2(drawable_));
    look.combat = combat_.get();
    look.world_texts = &world_scene_->texts;
    // The button under the cursor, for its highlight.
    if (!input_->mouse_look() && Input::mouse_present())
        look.cursor =
            UiLayout::hit_within(nodes, Input::mouse_position(), [&](const SceneObject& o) {
                // Disabled buttons and those not drawn for the current device are passed over, so
                // they get no highlight.
                const Button* b = o.get<Button>();
                return b && b->enabled && UiRenderer::drawn_for(o, look.device);
            });
    ui_->draw(nodes, drawable_, look);
    // The overlays come after the interface, and the saving notice last, so that it stays visible
    // over an ad card or a share message.
    if (ad_overlay_) ui_->draw_overlay(ad_overlay_->items(drawable_), drawable_);
    if (share_) ui_->draw_overlay(share_->items(engine_.real_time(), drawable_), drawable_);
    ui_->draw_overlay(SavingNotice::items(Prefs::store(), drawable_), drawable_);
}

// Finds where to put the cursor when mouse look ends: the centre if no button is there, else the
// first free point on six growing rings round it. `centre` and the points tried are in pixels.
glm::vec2 DesktopBackend::free_spot(const std::vector<UiNode>& nodes) const {
    const glm::vec2 centre = glm::vec2(drawable_) * 0.5f;
    const auto on_button = [&](glm::vec2 at) {
        return UiLayout::hit_within(nodes, at, [](const SceneObject& o) {
                   return o.get<Button>() != nullptr;
               }) != nullptr;
    };
    if (!on_button(centre)) return centre;
    // The largest ring just fits the smaller side: at 1280 × 720 the reach is 360 and the rings
    // are 60 pixels apart.
    const float reach = 0.5f * static_cast<float>(std::min(drawable_.x, drawable_.y));
    for (int ring = 1; ring <= 6; ++ring)
        for (int k = 0; k < 16; ++k) {
            // Sideways first: menus stack their buttons in a column.
            const float a =
                3.14159265f * static_cast<float>((k % 2 ? -1 : 1) * ((k + 1) / 2)) / 8.0f;
            // For k = 0, 1, 2, 3, 4 the angle is 0, -22.5, 22.5, -45 and 45 degrees, so the search
            // starts at the right and swings out to both sides until it reaches the left at k =
            // 15.
            const glm::vec2 at = centre + reach * (static_cast<float>(ring) / 6.0f) *
                                              glm::vec2(std::cos(a), std::sin(a));
            if (at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(drawable_.x) &&
                at.y < static_cast<float>(drawable_.y) && !on_button(at))
                return at;
        }
    // All 96 points were off the screen or on a button, so the centre has to do.
    return centre;
}

// Casts a ray from the camera straight ahead on the layers of the player's shots. A wall on those
// layers hides the soldier behind it, because only the hit returned by the ray is looked at.
bool DesktopBackend::aim_on_enemy() const {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    const Transform& t = cam->transform();
    const auto hit =
        Physics::raycast(t.position(), t.forward(), aim_range, KitLayers::player_shots);
    if (!hit || !hit->root) return false;
    // The component is looked up on the root of what was hit, so any part of a soldier counts.
    const CharacterDamage* soldier = hit->root->get<CharacterDamage>();
    return soldier && !soldier->dead();
}

// Must come after any reading back of the frame: once swapped, the back buffer's content is
// undefined.
void DesktopBackend::present() {
    SDL_GL_SwapWindow(window_);
    if (!first_shown_) {
        first_shown_ = true;
        // The tick difference is taken in whole numbers first and only then turned into
        // milliseconds.
        const double ms = static_cast<double>(SDL_GetPerformanceCounter() - opening_tick_) *
                          1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        log_info("first frame shown, {:.0f} ms after the window was asked for", ms);
    }
}

void DesktopBackend::run() {
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    // Reset here so that time spent between opening the window and this call does not become one
    // long first step.
    last_tick_ = SDL_GetPerformanceCounter();
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last_tick_) / ticks);
        last_tick_ = now;
        if (!frame(dt)) break;
        // Read every frame, so the game can change its rate while running; 0 or less means no
        // limit here, leaving the pace to vsync if it is on.
        const int fps = Application::target_frame_rate();
        if (fps > 0) {
            // Never faster than the game asks: sleep most of what is left, then spin briefly.
            const double until = static_cast<double>(now) + ticks / fps;
            for (;;) {
                const double left =
                    (until - static_cast<double>(SDL_GetPerformanceCounter())) / ticks;
                if (left <= 0.0) break;
                // Counted from the start of the frame, so its own work is included. At 60 a
                // second, a frame that took 5 ms has about 11.7 ms left and asks for a 10 ms
                // sleep; the last 2 ms or less are spun away, because a sleep may run over.
                if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
            }
        }
    }
}

void DesktopBackend::finish() const {
    // Blocks until the driver has carried out every command given so far.
    gl_.Finish();
}

// Reads the frame as last drawn, so it has to be called before present().
std::shared_ptr<const Picture> DesktopBackend::capture() const {
    return Screenshot::capture(gl_, drawable_);
}

// Runs the script first, with one frame after each step that returns true, until it returns false
// or the game quits. Then steps `frames` more and writes the last one to `path`. The fixed frame
// time makes the game time passed depend on the number of frames, not on the machine's speed.
bool DesktopBackend::screenshot(const std::string& path, int64_t frames, const ScriptStep& script,
                                std::string& error) {
    if (script)
        while (script())
            if (!frame(screenshot_frame_time)) break;
    std::shared_ptr<const Picture> shot;
    // The shot is of a drawn frame: when the last one asked for switched the scene, the new
    // scene is given its first-frame step (a few frames at most) before it is taken.
    int64_t waited = 0;
    for (int64_t i = 0; i < frames; ++i) {
        const bool going = step_and_draw(screenshot_frame_time);
        const bool last = !going || i + 1 == frames;
        // Going back by one repeats the last frame's turn, at most eight times: with `frames` at
        // 3, no more than 11 steps are taken. The count goes up only when the other conditions
        // hold.
        if (last && going && !drawn_ && waited++ < 8) {
            --i;
            continue;
        }
        if (last) {
            // A picture shows the models, never the boxes that stand in while they are read.
            if (models_->busy()) {
                models_->wait();
                draw();
            }
            // Still nothing drawn after the extra steps, so the scene is drawn as it stands.
            if (!drawn_) draw();
            shot = capture();
        }
        // Shown after the capture, which needs the back buffer as it was drawn.
        if (drawn_) present();
        if (last) break;
    }
    // Also reached when the capture in the loop gave nothing, which makes this a second try.
    if (!shot) {
        // No frame was asked for: show the scene as it is.
        draw();
        shot = capture();
    }
    if (!shot) {
        error = "nothing could be read back from the window";
        return false;
    }
    return Screenshot::write_png(*shot, path, error);
}

} // namespace th
