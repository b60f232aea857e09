#pragma once
// A reference for a tween or delayed call's closure to hold. A Ref's copy constructor
// (it follows copies while a prefab is cloned) makes a closure holding one not trivially
// copyable, and std::function puts such a closure on the heap however small it is; this
// holds the object's slot alone, so a closure of one or two of them stays inside the
// function's own storage and scheduling it allocates nothing.
//
//   eng::CallbackRef<eng::Node> target(node);
//   tweens.after(1, [target] { if (eng::Node* n = target.get()) n->setActive(false); });
#include "engine/core/object.hpp"

namespace eng {

template <class T>
class CallbackRef {
  public:
    explicit CallbackRef(const T& target) : id_(target.slotId()) {}
    // Null once the object is gone.
    T* get() const { return static_cast<T*>(ObjectTable::instance().resolve(id_)); }

  private:
    SlotId id_;
};

}  // namespace eng
