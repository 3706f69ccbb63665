#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Emptied lists kept with their storage: objects made after others were destroyed take these
// instead of growing new lists on the heap.
template <class T>
class SpareLists {
  public:
    // A new list starts with room for `firstCapacity` entries, so that filling an object's
    // lists reaches the heap once rather than at every doubling.
    explicit SpareLists(std::size_t firstCapacity) : firstCapacity_(firstCapacity) {}

    // An empty list with storage: a spare one when one is left.
    std::vector<T> take() {
        std::vector<T> list;
        if (spare_.empty()) {
            list.reserve(firstCapacity_);
            return list;
        }
        list = std::move(spare_.back());
        spare_.pop_back();
        return list;
    }
    // Makes sure at least `count` lists with storage are on hand.
    void stock(std::size_t count) {
        spare_.reserve(count);
        while (spare_.size() < count) spare_.emplace_back().reserve(firstCapacity_);
    }
    void give(std::vector<T>&& list) {
        list.clear();
        if (list.capacity() > 0) spare_.push_back(std::move(list));
    }

  private:
    std::size_t firstCapacity_;
    std::vector<std::vector<T>> spare_;
};

}  // namespace engine
