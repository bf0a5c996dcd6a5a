#pragma once
// A player's input for the window from a text file, for tests: each line is pushed into SDL's
// event queue (`SDL_PushEvent`) when it is due, so it arrives as a real mouse, finger or keyboard
// would, through the same event handling, and is recorded like theirs.
//
// One command a line; `#` starts a comment. Places are a UI element's path (its centre, as the
// screen shows it at that moment) or X Y in window points from the top left.
//
//   wait SECONDS              lets the run's real time pass
//   wait-for PATH [SECONDS]   until the element is on screen and nothing covers its centre
//                             (default 30 s; not in time: the run ends with the reason logged)
//   click PLACE               the mouse moves there and clicks its left button (up a frame later)
//   right-click PLACE         the same with the right button
//   mouse-down [right]        the left (or right) button pressed where the mouse is
//   mouse-up [right]          and let go
//   tap PLACE                 a finger on the touch screen lands there and lifts a frame later
//   key NAME                  a key (SDL's name: W, Space, Escape, Return) pressed, let go a frame
//   later key-down NAME, key-up NAME quit                      the window is closed
//
// A command that presses something presses it in one frame and lets go the next; the following
// line is read after that.
#include "platform/core/engine.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace th {

class SdlEventFile {
  public:
    /// Reads `path`; null, with `error` in one line ("FILE:LINE: why"), when it cannot be used.
    static std::unique_ptr<SdlEventFile> load(const std::string& path, std::string& error);

    /// Before a frame's events are read: pushes what is due. `window_size` in points,
    /// `drawable` in pixels.
    void before_events(const Engine& engine, SDL_Window* window, glm::ivec2 window_size,
                       glm::ivec2 drawable);
    /// Every line has been pushed.
    bool done() const { return next_ >= lines_.size() && !release_; }
    /// Why the file could not be played to its end (a wait-for out of time), or empty.
    const std::string& failure() const { return failure_; }

  private:
    enum class Op {
        wait,
        wait_for,
        click,
        right_click,
        mouse_down,
        mouse_up,
        tap,
        key,
        key_down,
        key_up,
        quit
    };
    struct Line {
        Op op = Op::wait;
        int number = 0;
        std::string path;
        std::optional<glm::vec2> point; // window points
        float seconds = 0.0f;
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
        bool right = false;
    };
    SdlEventFile() = default;
    /// Where `l` points, in window points; nullopt while its element is not on screen.
    std::optional<glm::vec2> place(const Line& l, glm::ivec2 window_size,
                                   glm::ivec2 drawable) const;
    void fail(const Line& l, const std::string& why);

    std::string file_;
    std::vector<Line> lines_;
    size_t next_ = 0;
    /// The let-go of what the last command pressed, pushed at the next frame.
    std::optional<SDL_Event> release_;
    /// When the line waiting began (the run's real time).
    std::optional<double> waiting_since_;
    glm::vec2 mouse_{0.0f};
    std::string failure_;
};

} // namespace th
