#pragma once
// An operation that finishes on a later frame: poll done(), then read error() or
// result(). Copies share one state, so a routine can keep it across frames. The service
// finishes it through the AsyncSource that made it; only the first outcome counts.
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform {

template <class T>
class AsyncSource;

template <class T>
class AsyncOperation {
  public:
    // An operation that never started: done, with an error.
    AsyncOperation() = default;

    bool done() const { return !state_ || state_->done; }
    bool failed() const { return done() && !error().empty(); }
    // Empty unless it failed.
    const std::string& error() const {
        static const std::string kNoOperation = "no operation";
        if (!state_) return kNoOperation;
        return state_->error;
    }
    // The result once it succeeded; a default value before that or after a failure.
    const T& result() const {
        static const T kNone{};
        return state_ && state_->done && state_->error.empty() ? state_->result : kNone;
    }

  private:
    friend class AsyncSource<T>;
    struct State {
        bool done = false;
        std::string error;
        T result{};
    };
    explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

template <class T>
class AsyncSource {
  public:
    AsyncSource() : state_(std::make_shared<typename AsyncOperation<T>::State>()) {}
    AsyncOperation<T> operation() const { return AsyncOperation<T>(state_); }
    bool done() const { return state_->done; }
    // False when it had finished already.
    bool succeed(T result) {
        if (state_->done) return false;
        state_->result = std::move(result);
        state_->done = true;
        return true;
    }
    bool fail(std::string error) {
        if (state_->done) return false;
        state_->error = error.empty() ? "failed" : std::move(error);
        state_->done = true;
        return true;
    }

  private:
    std::shared_ptr<typename AsyncOperation<T>::State> state_;
};

}  // namespace platform
