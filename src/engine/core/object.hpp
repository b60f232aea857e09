#pragma once
// Every scene object, component and material is an Object: it owns a slot in one
// process-wide table. References kept across frames are Ref<T> handles (slot +
// generation), which read as null once their target is gone, so nothing dangles.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace eng {

class Object;

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const SlotId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class ObjectTable {
  public:
    // Inline: every Ref read goes through here.
    static ObjectTable& instance() {
        static ObjectTable table;
        return table;
    }
    SlotId allocate(Object* object);
    // Takes a slot reserved for a copy that is about to be made (see CloneScope).
    SlotId reserve();
    void bind(SlotId id, Object* object);
    void release(SlotId id);
    Object* resolve(SlotId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    std::size_t liveCount() const { return live_; }

  private:
    ObjectTable();
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::size_t live_ = 0;
};

// While a CloneScope is open, copying an Object adopts the slot reserved for it and
// copying a Ref to an object inside the copied hierarchy points at the copy instead.
class CloneScope {
  public:
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;
    // Reserves a slot for the copy of `source` and records the mapping.
    SlotId map(SlotId source);
    static SlotId mapped(SlotId source);
    static bool active() { return current_ != nullptr; }

  private:
    std::unordered_map<uint64_t, SlotId> map_;
    CloneScope* previous_;
    static CloneScope* current_;
};

class Object {
  public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) { return *this; }  // identity is never copied
    virtual ~Object();
    SlotId slotId() const { return slot_; }

  private:
    SlotId slot_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : id_(target ? target->slotId() : SlotId{}) {}
    Ref(const T& target) : id_(target.slotId()) {}
    Ref(const Ref& other) : id_(CloneScope::active() ? CloneScope::mapped(other.id_) : other.id_) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref& operator=(const Ref& other) = default;

    T* get() const { return static_cast<T*>(ObjectTable::instance().resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // Usable where T is only declared.
    explicit operator bool() const { return alive(); }
    bool alive() const { return ObjectTable::instance().resolve(id_) != nullptr; }
    SlotId id() const { return id_; }
    void reset() { id_ = {}; }
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return get() == other; }

  private:
    SlotId id_;
};

using ObjectRef = Ref<Object>;

}  // namespace eng
