#pragma once
// The saved state's values in memory, as the store keeps them: a map from key to value, with a
// flat index in front of it for the reads behaviours make every frame (one hash of the key, one
// probe of a power-of-two table, no division, no call). The index is made again after the set of
// keys changes; a value changed in place keeps it.
#include "platform/core/text_hash.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace th {

class PrefCache {
  public:
    using Value = std::variant<int, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    /// The value at `key`, or null when absent.
    const Value* find_value(std::string_view key) const {
        if (stale_) reindex();
        const uint64_t h = text_hash(key);
        const size_t mask = slots_.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (!s.entry) return nullptr;
            if (s.hash == h && s.entry->first == key) return &s.entry->second;
        }
    }

    iterator find(std::string_view key) { return map_.find(key); }
    const_iterator find(std::string_view key) const { return map_.find(key); }
    iterator begin() { return map_.begin(); }
    iterator end() { return map_.end(); }
    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }
    size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }

    template <class K, class V> std::pair<iterator, bool> emplace(K&& key, V&& value) {
        auto r = map_.emplace(std::forward<K>(key), std::forward<V>(value));
        stale_ = stale_ || r.second;
        changes_ += r.second;
        return r;
    }
    template <class K, class V> std::pair<iterator, bool> insert_or_assign(K&& key, V&& value) {
        auto r = map_.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
        stale_ = stale_ || r.second;
        ++changes_;
        return r;
    }
    /// Replaces the value at `it`.
    void assign(iterator it, Value value) {
        it->second = std::move(value);
        ++changes_;
    }
    void erase(iterator it) {
        map_.erase(it);
        stale_ = true;
        ++changes_;
    }
    void clear() {
        map_.clear();
        stale_ = true;
        ++changes_;
    }

    /// A count that moves at every change of any store's values (and when another store is put
    /// in use, `note_change`): a reader may keep what it read until it moves.
    static uint64_t changes() { return changes_; }
    static void note_change() { ++changes_; }

  private:
    struct Slot {
        uint64_t hash = 0;
        const Map::value_type* entry = nullptr;
    };
    /// Makes the index again: a power of two at least twice the keys, so a probe always ends.
    void reindex() const {
        size_t n = 16;
        while (n < 2 * map_.size())
            n *= 2;
        slots_.assign(n, Slot{});
        for (const auto& entry : map_) {
            const uint64_t h = text_hash(entry.first);
            size_t i = h & (n - 1);
            while (slots_[i].entry)
                i = (i + 1) & (n - 1);
            slots_[i] = Slot{h, &entry};
        }
        stale_ = false;
    }

    Map map_;
    mutable std::vector<Slot> slots_;
    mutable bool stale_ = true;
    static inline uint64_t changes_ = 0;
};

} // namespace th
