#pragma once

#include <utility>
#include <vector>

namespace engine {

// Emptied lists kept with their storage: objects made after others were destroyed take these
// instead of growing new lists on the heap.
template <class T>
class SpareLists {
  public:
    // An empty list; it comes with storage when a spare one is left.
    std::vector<T> take() {
        if (spare_.empty()) return {};
        std::vector<T> list = std::move(spare_.back());
        spare_.pop_back();
        return list;
    }
    void give(std::vector<T>&& list) {
        list.clear();
        if (list.capacity() > 0) spare_.push_back(std::move(list));
    }

  private:
    std::vector<std::vector<T>> spare_;
};

}  // namespace engine
