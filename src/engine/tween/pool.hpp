#pragma once
// Records recycled through a free list. A record keeps its address for its whole life
// (the storage is a deque), so one being stepped stays valid while callbacks create
// more; every reuse bumps its generation, so a handle of a finished one reads nothing.
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace eng::tweening {

template <class Record>
class Pool {
  public:
    explicit Pool(size_t reserve) {
        records_.resize(reserve);
        free_.reserve(reserve);
        for (size_t i = reserve; i > 0; --i)
            free_.push_back(static_cast<uint32_t>(i - 1));
    }

    // A fresh record, and its index.
    uint32_t acquire() {
        if (free_.empty()) {
            records_.emplace_back();
            return static_cast<uint32_t>(records_.size() - 1);
        }
        uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }

    // Clears the record (dropping what its callbacks captured) for the next user.
    void release(uint32_t index) {
        Record& r = records_[index];
        uint32_t next = r.generation + 1;
        r = Record{};
        r.generation = next == 0 ? 1 : next;
        free_.push_back(index);
    }

    const Record* find(uint32_t index, uint32_t generation) const {
        if (index >= records_.size() || records_[index].generation != generation) return nullptr;
        return &records_[index];
    }
    Record* find(uint32_t index, uint32_t generation) {
        return const_cast<Record*>(std::as_const(*this).find(index, generation));
    }
    Record& operator[](uint32_t index) { return records_[index]; }

    size_t capacity() const { return records_.size(); }
    size_t inUse() const { return records_.size() - free_.size(); }

  private:
    std::deque<Record> records_;
    std::vector<uint32_t> free_;
};

}  // namespace eng::tweening
