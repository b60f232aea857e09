#pragma once
// A walk over a list of owned objects that hands out plain pointers: nothing is copied
// and callers never see who owns what. Written by hand because not every standard
// library we build with can take a range adaptor over a list of unique_ptr.
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace eng {

template <class T>
class PointerView {
  public:
    using List = std::vector<std::unique_ptr<T>>;

    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(typename List::const_iterator at) : at_(at) {}

        T* operator*() const { return at_->get(); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const iterator&) const = default;

      private:
        typename List::const_iterator at_{};
    };

    explicit PointerView(const List& list) : list_(&list) {}

    iterator begin() const { return iterator(list_->begin()); }
    iterator end() const { return iterator(list_->end()); }
    size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }

  private:
    const List* list_;
};

}  // namespace eng
