#pragma once
// Routines: C++20 coroutines owned by a behaviour that wait for scaled seconds, real seconds,
// frames, a condition or a web request. They stop when their owner's object is hidden or
// destroyed; a stopped routine never sees the answer of the request it waited for.
#include "platform/web/web_request.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace th {

class Behaviour;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { none, scaled, real, frames, condition } kind = Kind::none;
    double until = 0.0; // scaled or real time at which to resume
    int64_t frame = 0;  // frame number at which to resume
    std::function<bool()> condition;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        bool failed = false;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(handle_type h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() { reset(); }
    /// Hands the coroutine over (to the scheduler).
    handle_type release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

  private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    handle_type h_;
};

/// Identifies a started routine, for stopping it; 0 is none.
using RoutineId = uint64_t;

namespace detail {
double scaled_now();
double real_now();
int64_t frame_now();
template <class Fill> struct WaitAwaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) { fill(h.promise().wait); }
    void await_resume() const noexcept {}
};
template <class Fill> WaitAwaiter<Fill> make_wait(Fill f) {
    return {std::move(f)};
}

struct WebWaitState {
    bool done = false;
    WebResponse response;
    WebRequestId id = 0;
    void* client = nullptr;
};
/// Hands `request` to the current web client; the state is marked done at the start of a later
/// frame (at once failed, in the next frame, when there is no client).
std::shared_ptr<WebWaitState> web_start(WebRequest request);
/// Drops the request of a state that is not done yet.
void web_cancel(WebWaitState& state);

class WebAwaiter {
  public:
    explicit WebAwaiter(WebRequest request) : request_(std::move(request)) {}
    WebAwaiter(WebAwaiter&& o) noexcept
        : request_(std::move(o.request_)), state_(std::move(o.state_)) {}
    WebAwaiter(const WebAwaiter&) = delete;
    WebAwaiter& operator=(const WebAwaiter&) = delete;
    WebAwaiter& operator=(WebAwaiter&&) = delete;
    // A routine stopped while it waits drops its request with its frame.
    ~WebAwaiter() {
        if (state_ && !state_->done) web_cancel(*state_);
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) {
        state_ = web_start(std::move(request_));
        h.promise().wait = {RoutineWait::Kind::condition, 0.0, 0,
                            [s = state_.get()] { return s->done; }};
    }
    WebResponse await_resume() { return std::move(state_->response); }

  private:
    WebRequest request_;
    std::shared_ptr<WebWaitState> state_;
};
} // namespace detail

/// Waits `seconds` of scaled game time (stands still while the time scale is 0).
inline auto wait_seconds(float seconds) {
    return detail::make_wait([seconds](RoutineWait& w) {
        w = {RoutineWait::Kind::scaled, detail::scaled_now() + seconds, 0, {}};
    });
}
/// Waits `seconds` of real time, whatever the time scale.
inline auto wait_real_seconds(float seconds) {
    return detail::make_wait([seconds](RoutineWait& w) {
        w = {RoutineWait::Kind::real, detail::real_now() + seconds, 0, {}};
    });
}
/// Waits `frames` frames (at least one: the routine goes on in a later frame).
inline auto wait_frames(int frames) {
    return detail::make_wait([frames](RoutineWait& w) {
        w = {RoutineWait::Kind::frames, 0.0, detail::frame_now() + (frames < 1 ? 1 : frames), {}};
    });
}
/// Sends `request` and waits for its answer, which arrives at the start of a later frame:
/// `WebResponse r = co_await wait_web(request);`.
inline detail::WebAwaiter wait_web(WebRequest request) {
    return detail::WebAwaiter(std::move(request));
}
/// Waits until `condition` holds, checked once a frame.
inline auto wait_until(std::function<bool()> condition) {
    return detail::make_wait([c = std::move(condition)](RoutineWait& w) mutable {
        w = {RoutineWait::Kind::condition, 0.0, 0, std::move(c)};
    });
}

} // namespace th
