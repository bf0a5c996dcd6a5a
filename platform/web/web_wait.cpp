/*
 * Connects a waiting routine to the web client through a shared state that the answer fills in.
 * The callbacks hold that state weakly, so a wait that has been given up is freed and a late
 * answer is ignored.
 */
#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/web/web_client.h"

namespace th::detail {

std::shared_ptr<WebWaitState> web_start(WebRequest request) {
    auto state = std::make_shared<WebWaitState>();
    WebClient* client = WebClient::current();
    if (!client) {
        std::weak_ptr<WebWaitState> weak = state;
        auto fail = [weak] {
            if (auto s = weak.lock()) {
                s->response.error = "web requests are not available";
                s->done = true;
            }
        };
        // Posted to the engine where there is one; without it the state comes back already done.
        if (Engine::exists())
            Engine::current().post(fail);
        else
            fail();
        return state;
    }
    state->client = client;
    std::weak_ptr<WebWaitState> weak = state;
    state->id = client->send(std::move(request), [weak](WebResponse&& r) {
        if (auto s = weak.lock()) {
            // The response is stored before done is set, so whoever sees done finds the answer in
            // place.
            s->response = std::move(r);
            s->done = true;
        }
    });
    return state;
}

void web_cancel(WebWaitState& state) {
    // The client that took the request may be gone already; then nothing is left to drop.
    if (state.id && state.client && WebClient::current() == state.client)
        WebClient::current()->cancel(state.id);
    // Id 0 means no request, so a second cancel does nothing.
    state.id = 0;
}

} // namespace th::detail
