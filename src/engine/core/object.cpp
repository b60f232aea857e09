/*
 * Gives each object a slot id, an index plus a generation, in a shared table; constructors take a
 * slot and the destructor gives it back. A clone scope can reserve ids for copies before they
 * exist, and the copy constructor then claims the id reserved for its source.
 */
#include "engine/core/object.hpp"

#include <cassert>

namespace eng {

CloneScope* CloneScope::current_ = nullptr;

ObjectTable::ObjectTable() {
    slots_.resize(1);
}  // slot 0 is null

// The slot counts as live from here on, though it holds no object until bind or allocate fills it
// in.
SlotId ObjectTable::reserve() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = nullptr;
    ++live_;
    return {index, slots_[index].generation};
}

SlotId ObjectTable::allocate(Object* object) {
    SlotId id = reserve();
    slots_[id.index].object = object;
    return id;
}

void ObjectTable::bind(SlotId id, Object* object) {
    assert(id.index < slots_.size() && slots_[id.index].generation == id.generation);
    slots_[id.index].object = object;
}

void ObjectTable::release(SlotId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    // A stale id is ignored. After {5, 3} is released slot 5 moves to generation 4, so releasing
    // {5, 3} again stops here and cannot free the slot's next owner.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // generation 0 is never handed out
    free_.push_back(id.index);
    --live_;
}

namespace {
uint64_t key(SlotId id) {
    // Index in the high half, generation in the low: {2, 7} becomes 8589934599.
    return (uint64_t(id.index) << 32) | id.generation;
}
}  // namespace

CloneScope::CloneScope() : previous_(current_) {
    current_ = this;
}

CloneScope::~CloneScope() {
    // Scopes form a stack through previous_, so they must end in the reverse order of their
    // creation.
    current_ = previous_;
    // Slots reserved for copies that were never made go back to the table.
    ObjectTable& table = ObjectTable::instance();
    for (auto& [source, copy] : map_)
        if (table.resolve(copy) == nullptr) table.release(copy);
}

SlotId CloneScope::map(SlotId source) {
    SlotId copy = ObjectTable::instance().reserve();
    map_[key(source)] = copy;
    return copy;
}

SlotId CloneScope::mapped(SlotId source) {
    // Looks from the innermost scope outwards. An id that was not mapped comes back unchanged,
    // which the copy constructor takes as having no reservation.
    for (CloneScope* s = current_; s; s = s->previous_) {
        auto it = s->map_.find(key(source));
        if (it != s->map_.end()) return it->second;
    }
    return source;
}

Object::Object() : slot_(ObjectTable::instance().allocate(this)) {}

Object::Object(const Object& other) {
    SlotId reserved = CloneScope::active() ? CloneScope::mapped(other.slot_) : other.slot_;
    if (reserved == other.slot_) {
        // An ordinary copy, or one whose source was not mapped, gets a slot of its own, so two
        // objects do not share an id.
        slot_ = ObjectTable::instance().allocate(this);
    } else {
        slot_ = reserved;
        ObjectTable::instance().bind(slot_, this);
    }
}

Object::~Object() {
    ObjectTable::instance().release(slot_);
}

}  // namespace eng
