// A hash map keyed by addresses, for the maps every wrapper enters and leaves (the wrapper
// of each wrapped pointer, the object a value wrapper depends on). A value handed to a Python
// override enters and leaves them once per call, so they are open-addressed tables probed
// linearly from a hash that mixes every bit of the address: no node allocation, and a lookup
// reads one or two neighbouring slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class Value>
class TarnwickPointerMap
{
public:
  //! The value stored for key, or null; valid until the next insert or remove.
  Value* find(const void* key)
  {
    if (!key || _size == 0) {
      return nullptr;
    }
    for (std::size_t i = home(key);; i = (i + 1) & _mask) {
      Slot& slot = _slots[i];
      if (slot.key == key) {
        return &slot.value;
      }
      if (!slot.key) {
        return nullptr;
      }
    }
  }
  const Value* find(const void* key) const { return const_cast<TarnwickPointerMap*>(this)->find(key); }

  //! The value stored for key, or fallback.
  Value value(const void* key, const Value& fallback = Value()) const
  {
    const Value* found = find(key);
    return found ? *found : fallback;
  }

  //! Stores value for key, replacing what was there. A null key is not stored.
  void insert(const void* key, Value value)
  {
    if (!key) {
      return;
    }
    // At most half full: with a hash that spreads every bit of a key, a lookup then reads one and a
    // half slots on average (two and a half for a key not there), as for random keys, while every
    // wrapped object pays two slots of the table, not four.
    if ((_size + 1) * 2 > _slots.size()) {
      grow();
    }
    std::size_t i = home(key);
    while (_slots[i].key && _slots[i].key != key) {
      i = (i + 1) & _mask;
    }
    if (!_slots[i].key) {
      _slots[i].key = key;
      _size++;
    }
    _slots[i].value = std::move(value);
  }

  //! Removes key's entry; whether there was one.
  bool remove(const void* key)
  {
    if (!key || _size == 0) {
      return false;
    }
    std::size_t hole = home(key);
    while (_slots[hole].key != key) {
      if (!_slots[hole].key) {
        return false;
      }
      hole = (hole + 1) & _mask;
    }
    // The entries after the hole that probed past it move back into it, so that every entry
    // stays reachable from its home slot without markers of removed entries.
    for (std::size_t next = (hole + 1) & _mask; _slots[next].key; next = (next + 1) & _mask) {
      // It probed past the hole when its home lies at least as far back as the hole.
      const std::size_t fromHome = (next - home(_slots[next].key)) & _mask;
      const std::size_t fromHole = (next - hole) & _mask;
      if (fromHome >= fromHole) {
        _slots[hole] = std::move(_slots[next]);
        hole = next;
      }
    }
    _slots[hole] = Slot();
    _size--;
    return true;
  }

  //! How many slots a lookup of key reads, found or not: how well the map spreads its keys.
  std::size_t probeLength(const void* key) const
  {
    if (_size == 0) {
      return 0;
    }
    std::size_t read = 1;
    for (std::size_t i = home(key); _slots[i].key && _slots[i].key != key; i = (i + 1) & _mask) {
      read++;
    }
    return read;
  }

  std::size_t size() const { return _size; }
  //! How many slots the table holds, each a key and a value: its memory.
  std::size_t capacity() const { return _slots.size(); }
  bool isEmpty() const { return _size == 0; }

  void clear()
  {
    _slots.clear();
    _mask = 0;
    _size = 0;
  }

  //! Removes the entries picks(key, value) picks.
  template <class Picks>
  void removeIf(Picks picks)
  {
    std::vector<const void*> picked;
    forEach([&](const void* key, const Value& value) {
      if (picks(key, value)) {
        picked.push_back(key);
      }
    });
    for (const void* key : picked) {
      remove(key);
    }
  }

  //! Calls visit(key, value) for every entry; visit must not change the map.
  template <class Visit>
  void forEach(Visit visit) const
  {
    for (const Slot& slot : _slots) {
      if (slot.key) {
        visit(slot.key, slot.value);
      }
    }
  }

private:
  struct Slot
  {
    const void* key = nullptr;
    Value value = Value();
  };

  std::size_t home(const void* key) const
  {
    // Two rounds of xor-shift and multiply: every bit of the address moves every bit of the
    // result, so that addresses of any layout (runs of one allocator's size, strides of a power
    // of two, a library's data) land spread out and a probe stays short, as for random keys.
    std::uint64_t mixed = std::uint64_t(reinterpret_cast<std::uintptr_t>(key));
    mixed = (mixed ^ (mixed >> 33)) * 0xff51afd7ed558ccdull;
    mixed = (mixed ^ (mixed >> 33)) * 0xc4ceb9fe1a85ec53ull;
    return std::size_t(mixed ^ (mixed >> 33)) & _mask;
  }

  void grow()
  {
    std::vector<Slot> old;
    old.swap(_slots);
    const std::size_t capacity = old.empty() ? 16 : old.size() * 2;
    _slots.resize(capacity);
    _mask = capacity - 1;
    _size = 0;
    for (Slot& slot : old) {
      if (slot.key) {
        insert(slot.key, std::move(slot.value));
      }
    }
  }

  std::vector<Slot> _slots;
  std::size_t _mask = 0;
  std::size_t _size = 0;
};
