#pragma once
// Records recycled through a free list. A record keeps its address for its whole life
// (the storage grows by whole blocks that never move), so one being stepped stays valid
// while callbacks create more; every reuse bumps its generation, so a handle of a
// finished one reads nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace eng::tweening {

template <class Record>
class Pool {
  public:
    explicit Pool(size_t reserve) {
        blocks_.reserve(reserve / kBlock + 8);
        while (size_ < reserve)
            grow();
        free_.reserve(reserve);
        for (size_t i = reserve; i > 0; --i)
            free_.push_back(static_cast<uint32_t>(i - 1));
    }

    // A fresh record, and its index.
    uint32_t acquire() {
        if (free_.empty()) {
            grow();
            return static_cast<uint32_t>(size_ - 1);
        }
        uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }

    // Clears the record (dropping what its callbacks captured) for the next user.
    void release(uint32_t index) {
        Record& r = (*this)[index];
        uint32_t next = r.generation + 1;
        std::destroy_at(&r);
        std::construct_at(&r);
        r.generation = next == 0 ? 1 : next;
        free_.push_back(index);
    }

    const Record* find(uint32_t index, uint32_t generation) const {
        if (index >= size_) return nullptr;
        const Record& r = blocks_[index / kBlock][index % kBlock];
        return r.generation == generation ? &r : nullptr;
    }
    Record* find(uint32_t index, uint32_t generation) {
        return const_cast<Record*>(std::as_const(*this).find(index, generation));
    }
    Record& operator[](uint32_t index) { return blocks_[index / kBlock][index % kBlock]; }

    size_t capacity() const { return size_; }
    size_t inUse() const { return size_ - free_.size(); }

  private:
    static constexpr size_t kBlock = 64;

    // One more record, and a new block when the last one is full.
    void grow() {
        if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<Record[]>(kBlock));
        ++size_;
    }

    std::vector<std::unique_ptr<Record[]>> blocks_;
    size_t size_ = 0;  // records handed out or waiting in the free list
    std::vector<uint32_t> free_;
};

}  // namespace eng::tweening
