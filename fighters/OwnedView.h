#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

// A read-only look at a list of owned entries that yields plain `T*`, so that readers walk a
// world's fighters, items or plug-ins as `for (Ragdoll* r : world->Ragdolls())` without
// copying the list or touching its ownership. It refers to the list itself: an entry added or
// removed while a view is walked invalidates its iterators, as the vector's own would be, so a
// walk that may change the list goes by index over `size()`.
template <typename T>
class OwnedView {
public:
    using Storage = std::vector<std::unique_ptr<T>>;

    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        iterator() = default;
        explicit iterator(typename Storage::const_iterator at) : at(at) {}
        T* operator*() const { return at->get(); }
        T* operator[](difference_type n) const { return at[n].get(); }
        iterator& operator++() { ++at; return *this; }
        iterator operator++(int) { iterator was = *this; ++at; return was; }
        iterator& operator--() { --at; return *this; }
        iterator operator--(int) { iterator was = *this; --at; return was; }
        iterator& operator+=(difference_type n) { at += n; return *this; }
        iterator& operator-=(difference_type n) { at -= n; return *this; }
        friend iterator operator+(iterator i, difference_type n) { return i += n; }
        friend iterator operator+(difference_type n, iterator i) { return i += n; }
        friend iterator operator-(iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(iterator a, iterator b) { return a.at - b.at; }
        friend bool operator==(iterator a, iterator b) { return a.at == b.at; }
        friend bool operator!=(iterator a, iterator b) { return a.at != b.at; }
        friend bool operator<(iterator a, iterator b) { return a.at < b.at; }
        friend bool operator>(iterator a, iterator b) { return a.at > b.at; }
        friend bool operator<=(iterator a, iterator b) { return a.at <= b.at; }
        friend bool operator>=(iterator a, iterator b) { return a.at >= b.at; }

    private:
        typename Storage::const_iterator at{};
    };
    using reverse_iterator = std::reverse_iterator<iterator>;

    explicit OwnedView(Storage const& list) : list(&list) {}

    iterator begin() const { return iterator(list->begin()); }
    iterator end() const { return iterator(list->end()); }
    reverse_iterator rbegin() const { return reverse_iterator(end()); }
    reverse_iterator rend() const { return reverse_iterator(begin()); }
    size_t size() const { return list->size(); }
    bool empty() const { return list->empty(); }
    T* operator[](size_t i) const { return (*list)[i].get(); }
    T* front() const { return list->front().get(); }
    T* back() const { return list->back().get(); }
    // A copy of the entries as they are now, for a caller that keeps them past a change.
    std::vector<T*> ToVector() const { return std::vector<T*>(begin(), end()); }

private:
    Storage const* list;
};

// Takes `entry` out of `list` and hands it back; null when it is not listed (or is null).
template <typename T, typename U>
std::unique_ptr<T> TakeOutOfList(std::vector<std::unique_ptr<T>>& list, U* entry)
{
    auto listed = std::find_if(list.begin(), list.end(),
                               [entry](std::unique_ptr<T> const& owned) { return owned.get() == entry; });
    if (entry == nullptr || listed == list.end())
        return nullptr;
    std::unique_ptr<T> removed = std::move(*listed);
    list.erase(listed);
    return removed;
}
