#pragma once
// What a Python subclass of a wrapped class holds under the names of the virtual functions that
// Qt calls on its objects, remembered on the class itself: a Python override that Qt calls for
// every paint or every row finds its function without looking through the class's bases each
// time.
#include "TarnwickClassInfo.h"
#include "TarnwickWrapperRecords.h"

#include <cstdint>

class TarnwickOverrideCache
{
public:
  //! The attribute that the class `type` (through its bases) holds under `name` (new
  //! reference), or null when it holds none or only the wrapped class's own member, which is
  //! no override. `site` stands for `name`: the same site always asks for the same name, and
  //! the answer is remembered under it while the class and its bases stay unchanged.
  static PyObject* classAttribute(PyTypeObject* type, const void* site, PyObject* name)
  {
    if (const TarnwickDynamicClassInfo* subclass = subclassOf(type)) {
      const TarnwickOverrideCache* cache = subclass->overrideCache;
      // A class changed since (itself or a base) has another version, or none (0), which is
      // never the one remembered.
      if (cache && cache->_version == type->tp_version_tag) {
        for (std::uint32_t i = cache->slotOf(site);; i = (i + 1) & cache->_mask) {
          const Entry& entry = cache->_entries[i];
          if (entry.site == site) {
            return Py_XNewRef(entry.attribute);
          }
          if (!entry.site) {
            break;
          }
        }
      }
    }
    return lookUp(type, site, name);
  }

  //! The collector's walk and clearing of what the class's cache holds (the metatype's).
  static int traverse(TarnwickClassWrapper* type, visitproc visit, void* arg);
  static void clear(TarnwickClassWrapper* type);
  //! Takes the cache from a class that is going, to be freed with release() once it is gone.
  static TarnwickOverrideCache* take(TarnwickClassWrapper* type);
  static void release(TarnwickOverrideCache* cache);

private:
  struct Entry
  {
    const void* site;
    PyObject* attribute;   // owned; null for no override
  };

  TarnwickOverrideCache();
  ~TarnwickOverrideCache();

  //! The record of a Python subclass of a wrapped class; null for any other type (a class the
  //! registry made, whose attributes are the C++ members, caches nothing).
  static TarnwickDynamicClassInfo* subclassOf(PyTypeObject* type)
  {
    return TarnwickClassWrapper_Check(reinterpret_cast<PyObject*>(type))
             ? reinterpret_cast<TarnwickClassWrapper*>(type)->subclassInfo
             : nullptr;
  }
  //! The top bits of the address times the golden ratio: the sites of one class's functions
  //! are statics at even distances, which lower bits alone would crowd into the same slots.
  std::uint32_t slotOf(const void* site) const
  {
    return std::uint32_t((std::uint64_t(std::uintptr_t(site)) * 0x9E3779B97F4A7C15ull) >> _shift);
  }
  static PyObject* lookUp(PyTypeObject* type, const void* site, PyObject* name);
  //! Empties the table, giving what it held to `released`, to be let go once the cache is
  //! consistent again (letting go of an object may run Python code).
  void takeEntries(Entry*& released, std::uint32_t& releasedSlots);
  void insert(const void* site, PyObject* attribute);
  static void releaseEntries(Entry* entries, std::uint32_t slotCount);

  unsigned int _version = 0;   // the class's version the entries were found in; 0 for none
  std::uint32_t _mask;         // slots - 1 (a power of two); at most a quarter of them are used
  std::uint32_t _shift;        // 64 - log2(slots)
  std::uint32_t _count = 0;
  Entry* _entries;
};
