#include "platform/backends/desktop/model_library.h"

#include "platform/core/log.h"

namespace th {

ModelLibrary::ModelLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

ModelLibrary::~ModelLibrary() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

const GltfModel* ModelLibrary::get(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    if (it != entries_.end()) {
        Entry& e = it->second;
        // Told here, on the game's thread, which owns the log.
        if (e.state == State::failed && !e.error.empty()) {
            log_warning("model {} cannot be read: {}", name, e.error);
            e.error.clear();
        }
        return e.state == State::ready ? e.model.get() : nullptr;
    }
#ifdef __EMSCRIPTEN__
    // A page has no threads to read with: the model is read at once, on the game's own thread.
    std::string error;
    Entry& e = entries_[name];
    e.model = GltfModel::load(folder_ / (name + ".glb"), error);
    e.state = e.model ? State::ready : State::failed;
    if (!e.model) log_warning("model {} cannot be read: {}", name, error);
    return e.model.get();
#endif
    entries_.emplace(name, Entry{});
    queue_.push_back(name);
    // The worker starts with the first model asked for, so a run that draws none starts none.
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    wake_.notify_one();
    return nullptr;
}

void ModelLibrary::wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
}

bool ModelLibrary::busy() {
    std::lock_guard lock(mutex_);
    return !queue_.empty() || busy_ > 0;
}

void ModelLibrary::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        const std::string name = queue_.front();
        queue_.pop_front();
        ++busy_;
        lock.unlock();
        std::string error;
        std::unique_ptr<GltfModel> model = GltfModel::load(folder_ / (name + ".glb"), error);
        lock.lock();
        Entry& e = entries_[name];
        e.state = model ? State::ready : State::failed;
        e.model = std::move(model);
        e.error = e.model ? "" : error;
        --busy_;
        done_.notify_all();
    }
}

} // namespace th
