#pragma once
// What the conversion code needs of the layers above it: the registered classes and the
// wrapping of C++ objects into Python ones. The runtime provides it for as long as its private
// part lives, so conversion never reaches up to the singleton.
#include "TarnwickExport.h"

#include <QByteArray>

class QObject;
class TarnwickClassInfo;
struct TarnwickInstanceWrapper;

class TARNWICK_EXPORT TarnwickWrapperRegistry
{
public:
  //! The runtime's registry while the runtime is up, else null.
  static TarnwickWrapperRegistry* current() { return _current; }

  //! The class registered under the name, or null.
  virtual TarnwickClassInfo* getClassInfo(const QByteArray& className) = 0;
  //! None for null, else the object's one wrapper (new reference).
  virtual PyObject* wrapQObject(QObject* object) = 0;
  //! None for null, else the pointer's wrapper of the most derived known class (new reference).
  virtual PyObject* wrapPtr(void* pointer, const QByteArray& className, bool passOwnership = false) = 0;
  //! wrapPtr for a pointer to a value of the meta type, whose class is then found by number.
  virtual PyObject* wrapPtrOfMetaType(void* pointer, int metaTypeId, bool passOwnership = false) = 0;
  //! wrapPtr for a pointer to an object of the class of the record (not null).
  virtual PyObject* wrapPtrOfClass(void* pointer, TarnwickClassInfo* info, bool passOwnership = false) = 0;
  //! The C++ object of another binding's wrapper, from the host's foreign wrapper factories.
  virtual void* unwrapForeignWrapper(const QByteArray& className, PyObject* object) = 0;
  //! The member of the enum type for the value (new reference).
  virtual PyObject* createEnumValueInstance(PyObject* enumType, unsigned int value) = 0;
  //! True when the wrapper (one with watchesObject set) points into a QObject that died after
  //! it was wrapped: every use of its object would read freed memory.
  virtual bool watchedObjectGone(const TarnwickInstanceWrapper* wrapper) = 0;
  //! Raises the RuntimeError for such a wrapper and returns null.
  virtual PyObject* raiseWatchedObjectGone(const TarnwickInstanceWrapper* wrapper) = 0;
  //! True, with RuntimeError set, when the wrapper (one with castByFields set) holds an object
  //! whose fields make Qt take it for a class it is not.
  virtual bool fieldsNameAnotherClass(const TarnwickInstanceWrapper* wrapper) = 0;

protected:
  ~TarnwickWrapperRegistry() = default;
  static void setCurrent(TarnwickWrapperRegistry* registry) { _current = registry; }

private:
  inline static TarnwickWrapperRegistry* _current = nullptr;
};
