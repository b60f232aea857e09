// Scheduling a closure that holds its objects by CallbackRef allocates nothing; the same
// closure holding a Ref goes to the heap. Operator new is counted for this program.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/tween/callback_ref.hpp"
#include "tween_fixture.hpp"

namespace {
std::atomic<long> newCalls{0};
}

void* operator new(std::size_t size) {
    newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Everything the replaced delete frees must come from malloc, the nothrow form too (the
// standard library's temporary buffers use it).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    newCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

class CallbackRefTest : public TweenTest {
  protected:
    // What `schedule` allocates, run once beforehand so the tween pools are warm.
    template <class Schedule>
    long allocationsOf(Schedule schedule) {
        schedule();
        tweens.killAll();
        const long before = newCalls.load();
        schedule();
        return newCalls.load() - before;
    }
};

TEST_F(CallbackRefTest, ADelayedCallOrACompletionHoldingCallbackRefsAllocatesNothing) {
    eng::Node& node = makeNode();
    eng::Node& other = makeNode("other");
    eng::CallbackRef<eng::Node> target(node), second(other);
    EXPECT_EQ(allocationsOf([&] {
                  tweens.after(1, [target, second] {
                      if (eng::Node* n = target.get()) n->setActive(second.get() != nullptr);
                  });
              }),
              0);
    EXPECT_EQ(allocationsOf([&] {
                  tweens
                      .value(0, 1, 1,
                             [target](float v) {
                                 if (eng::Node* n = target.get()) n->setLocalScale(eng::Vec3(v));
                             })
                      .onComplete([target] {
                          if (eng::Node* n = target.get()) n->setActive(false);
                      });
              }),
              0);
    eng::Ref<eng::Node> ref(node);
    EXPECT_GT(allocationsOf([&] {
                  tweens.after(1, [ref] {
                      if (eng::Node* n = ref.get()) n->setActive(false);
                  });
              }),
              0)
        << "a Ref is not trivially copyable, so its closure is boxed";
}

TEST_F(CallbackRefTest, ACallbackRefFindsItsObjectUntilItIsDestroyed) {
    eng::Node& node = makeNode();
    eng::CallbackRef<eng::Node> target(node);
    bool seen = false;
    tweens.after(0.25f, [target, &seen] { seen = target.get() != nullptr; });
    step();
    step();
    EXPECT_TRUE(seen);
    world.destroy(node);
    step();  // the destruction lands at the end of a frame
    tweens.after(0.25f, [target, &seen] { seen = target.get() != nullptr; });
    step();
    step();
    EXPECT_FALSE(seen);
}

}  // namespace
