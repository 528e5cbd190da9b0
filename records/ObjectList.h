/*
 * Holds items as unique_ptr in a vector, so an item keeps its address when the list grows and
 * references returned by Add or operator[] stay valid until the item is removed.
 */
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace zelvan::records {

// An ordered list that owns its items: clearing or destroying the list destroys them.
template <class Item>
class ObjectList {
public:
    using ItemType = Item;

    Item& Add(std::unique_ptr<Item> item) { return *items_.emplace_back(std::move(item)); }
    Item& Add() { return Add(std::make_unique<Item>()); }
    std::size_t Count() const noexcept { return items_.size(); }
    // at() makes an out-of-range index throw std::out_of_range.
    Item& operator[](std::size_t i) { return *items_.at(i); }
    const Item& operator[](std::size_t i) const { return *items_.at(i); }
    void Clear() noexcept { items_.clear(); }
    void reserve(std::size_t n) { items_.reserve(n); }

    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

private:
    std::vector<std::unique_ptr<Item>> items_;
};

} // namespace zelvan::records
