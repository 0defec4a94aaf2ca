#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace app {

// Values by string key, at most `capacity` of them: a new key takes the place of the least
// recently used entry, unless that entry was used after the moment the caller names (such as the
// start of the frame being drawn), in which case the cache outgrows its capacity for now and
// shrinks back on a later new key. The entries are threaded on a list from the least to the most
// recently used, so finding the one to drop is one step however full the cache is. Entries are
// made up front with room for a key of keyRoom bytes and whatever `prepare` gives each value; a
// dropped entry hands its storage to the next key, so a full cache takes new keys without
// allocating.
template <typename Value>
class LruCache {
public:
    class Entry {
    public:
        Value value{};
        std::uint64_t lastUse() const { return lastUse_; }

    private:
        friend class LruCache;
        std::uint64_t lastUse_ = 0;
        const std::string* key_ = nullptr;  // the map's own copy
        Entry* older_ = nullptr;
        Entry* newer_ = nullptr;
    };

    template <typename Prepare>
    LruCache(std::size_t capacity, std::size_t keyRoom, Prepare prepare)
        : capacity_(std::max<std::size_t>(capacity, 1)) {
        entries_.reserve(capacity_);
        spares_.reserve(capacity_);
        Map maker;
        for (std::size_t i = 0; i < capacity_; ++i) {
            auto node = maker.extract(maker.emplace(std::string(), Entry{}).first);
            node.key().reserve(keyRoom);
            prepare(node.mapped().value);
            spares_.push_back(std::move(node));
        }
    }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    std::size_t size() const { return entries_.size(); }

    // The entry of key, or null.
    Entry* Find(const std::string& key) {
        const auto found = entries_.find(key);
        return found == entries_.end() ? nullptr : &found->second;
    }

    // Marks entry the most recently used, at `use`, which is later than every use before it.
    void Touch(Entry& entry, std::uint64_t use) {
        Unlink(entry);
        entry.lastUse_ = use;
        LinkNewest(entry);
    }

    // A new entry for key, which is not cached, used at `use`. Its value is what the entry last
    // held (or a prepared one): the caller fills it in. While the cache is full, the least
    // recently used entries go first, unless they were used after keepAfter.
    Entry& Add(const std::string& key, std::uint64_t keepAfter, std::uint64_t use) {
        while (oldest_ != nullptr && entries_.size() >= capacity_ &&
               oldest_->lastUse_ <= keepAfter) {
            Entry& dropped = *oldest_;
            Unlink(dropped);
            auto node = entries_.extract(*dropped.key_);
            if (spares_.size() < spares_.capacity()) {
                spares_.push_back(std::move(node));
            }
        }
        Entry* entry = nullptr;
        if (!spares_.empty()) {
            auto node = std::move(spares_.back());
            spares_.pop_back();
            node.key().assign(key);
            const auto placed = entries_.insert(std::move(node)).position;
            entry = &placed->second;
            entry->key_ = &placed->first;
        } else {
            // One frame uses more keys than the cache holds.
            const auto placed = entries_.emplace(key, Entry{}).first;
            entry = &placed->second;
            entry->key_ = &placed->first;
        }
        entry->lastUse_ = use;
        LinkNewest(*entry);
        return *entry;
    }

private:
    using Map = std::unordered_map<std::string, Entry>;

    void Unlink(Entry& entry) {
        (entry.older_ ? entry.older_->newer_ : oldest_) = entry.newer_;
        (entry.newer_ ? entry.newer_->older_ : newest_) = entry.older_;
        entry.older_ = entry.newer_ = nullptr;
    }

    void LinkNewest(Entry& entry) {
        entry.older_ = newest_;
        entry.newer_ = nullptr;
        (newest_ ? newest_->newer_ : oldest_) = &entry;
        newest_ = &entry;
    }

    std::size_t capacity_;
    Map entries_;
    std::vector<typename Map::node_type> spares_;
    Entry* oldest_ = nullptr;
    Entry* newest_ = nullptr;
};

}  // namespace app
