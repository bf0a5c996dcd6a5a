#pragma once
// The game's models, read on first asking by a worker thread so that nothing waits on a file: a
// model asked for is there a few frames later, and until then whoever draws it draws its stand-in.
// Models are named as the game names them and found as `<name>.glb` in the models folder.
#include "platform/backends/desktop/gltf_model.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace th {

class ModelLibrary {
  public:
    /// Models are read from `folder`.
    explicit ModelLibrary(std::filesystem::path folder);
    ~ModelLibrary();
    ModelLibrary(const ModelLibrary&) = delete;
    ModelLibrary& operator=(const ModelLibrary&) = delete;

    /// The model called `name` once it has been read; nothing while it is being read (the first
    /// call starts reading it) or when it cannot be read (said once in the log).
    const GltfModel* get(const std::string& name);
    /// Waits until every model asked for so far is read or has failed (tests, screenshots).
    void wait();
    /// True while a model asked for is still being read.
    bool busy();

  private:
    enum class State { queued, ready, failed };
    struct Entry {
        State state = State::queued;
        std::unique_ptr<GltfModel> model;
        /// Why it failed, until told.
        std::string error;
    };
    void work();

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Entry> entries_;
    bool stop_ = false;
    int busy_ = 0;
    std::thread worker_;
};

} // namespace th
