#include "TarnwickOverrideCache.h"

#include "TarnwickMemberDescriptor.h"

namespace {

constexpr std::uint32_t FirstSlots = 16;
constexpr std::uint32_t FirstShift = 64 - 4;

}  // namespace

TarnwickOverrideCache::TarnwickOverrideCache()
  : _mask(FirstSlots - 1)
  , _shift(FirstShift)
  , _entries(new Entry[FirstSlots]())
{
}

TarnwickOverrideCache::~TarnwickOverrideCache()
{
  releaseEntries(_entries, _mask + 1);
}

TarnwickOverrideCache* TarnwickOverrideCache::take(TarnwickClassWrapper* type)
{
  TarnwickOverrideCache* cache = type->subclassInfo ? type->subclassInfo->overrideCache : nullptr;
  if (cache) {
    type->subclassInfo->overrideCache = nullptr;
  }
  return cache;
}

void TarnwickOverrideCache::release(TarnwickOverrideCache* cache)
{
  delete cache;
}

// The class's version tag is what the interpreter's own attribute cache trusts: a change to the
// class's dictionary or bases, or to any base's, takes it away from the class, and so does a new
// order of its bases, also one that a metaclass's own mro() gives. A version, once taken away,
// never comes back.
PyObject* TarnwickOverrideCache::lookUp(PyTypeObject* type, const void* site, PyObject* name)
{
  PyObject* attribute = _PyType_Lookup(type, name);   // borrowed
  if (attribute && TarnwickMemberDescriptor_Check(attribute)) {
    attribute = nullptr;   // the wrapped class's own member, there for super(): no override
  }
  Py_XINCREF(attribute);
  // Without a version (a class changed more often than the interpreter gives versions to one
  // class) nothing is remembered.
  TarnwickDynamicClassInfo* subclass = subclassOf(type);
  if (!subclass || !PyUnstable_Type_AssignVersionTag(type)) {
    return attribute;
  }
  if (!subclass->overrideCache) {
    subclass->overrideCache = new TarnwickOverrideCache();
  }
  TarnwickOverrideCache* cache = subclass->overrideCache;
  Entry* released = nullptr;
  std::uint32_t releasedSlots = 0;
  if (cache->_version != type->tp_version_tag) {
    cache->takeEntries(released, releasedSlots);
    cache->_version = type->tp_version_tag;
  }
  cache->insert(site, Py_XNewRef(attribute));
  releaseEntries(released, releasedSlots);
  return attribute;
}

void TarnwickOverrideCache::takeEntries(Entry*& released, std::uint32_t& releasedSlots)
{
  released = _entries;
  releasedSlots = _mask + 1;
  _entries = new Entry[FirstSlots]();
  _mask = FirstSlots - 1;
  _shift = FirstShift;
  _count = 0;
}

void TarnwickOverrideCache::insert(const void* site, PyObject* attribute)
{
  if (4 * (_count + 1) > _mask + 1) {
    Entry* old = _entries;
    const std::uint32_t oldSlots = _mask + 1;
    _mask = 2 * oldSlots - 1;
    _shift -= 1;
    _entries = new Entry[_mask + 1]();
    _count = 0;
    for (std::uint32_t i = 0; i < oldSlots; ++i) {
      if (old[i].site) {
        insert(old[i].site, old[i].attribute);
      }
    }
    delete[] old;
  }
  std::uint32_t i = slotOf(site);
  while (_entries[i].site && _entries[i].site != site) {
    i = (i + 1) & _mask;
  }
  if (_entries[i].site) {
    // Asked again while the class is unchanged (another call found it first).
    Py_XDECREF(attribute);
    return;
  }
  _entries[i] = {site, attribute};
  ++_count;
}

void TarnwickOverrideCache::releaseEntries(Entry* entries, std::uint32_t slotCount)
{
  for (std::uint32_t i = 0; i < slotCount; ++i) {
    Py_XDECREF(entries[i].attribute);
  }
  delete[] entries;
}

int TarnwickOverrideCache::traverse(TarnwickClassWrapper* type, visitproc visit, void* arg)
{
  const TarnwickOverrideCache* cache = type->subclassInfo ? type->subclassInfo->overrideCache : nullptr;
  if (cache) {
    for (std::uint32_t i = 0; i <= cache->_mask; ++i) {
      Py_VISIT(cache->_entries[i].attribute);
    }
  }
  return 0;
}

void TarnwickOverrideCache::clear(TarnwickClassWrapper* type)
{
  TarnwickOverrideCache* cache = type->subclassInfo ? type->subclassInfo->overrideCache : nullptr;
  if (cache) {
    Entry* released = nullptr;
    std::uint32_t releasedSlots = 0;
    cache->takeEntries(released, releasedSlots);
    cache->_version = 0;
    releaseEntries(released, releasedSlots);
  }
}
