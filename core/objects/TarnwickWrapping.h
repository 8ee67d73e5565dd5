#pragma once
// Wrapping C++ objects: the wrapper map that keeps one Python wrapper per pointer, the
// QObjects that value wrappers depend on, the wrapping entries for QObjects and other
// pointers, and what a host plugs into them (wrapper factories and hooks).
//
// The objects layer's part of the runtime's private part; instance() is null before start-up
// and after cleanup.
#include "TarnwickExport.h"
#include "TarnwickPointerMap.h"
#include "TarnwickWrapperFactory.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>

#include <atomic>

class QMetaObject;
class QObject;
class TarnwickClassInfo;
class TarnwickClassRegistry;
class TarnwickSlotInfo;
struct TarnwickInstanceWrapper;

class TARNWICK_EXPORT TarnwickWrapping
{
public:
  //! The running runtime's wrapping, else null.
  static TarnwickWrapping* instance() { return _instance; }

  //! None for null, else the object's one wrapper (new reference).
  PyObject* wrapQObject(QObject* object);
  //! None for null, else the pointer's wrapper of the most derived known class (new reference).
  PyObject* wrapPtr(void* pointer, const QByteArray& className, bool passOwnership = false);
  //! wrapPtr for a pointer to a value of the meta type (the copies of values returned by value).
  PyObject* wrapPtrOfMetaType(void* pointer, int metaTypeId, bool passOwnership = false);
  //! wrapPtr for a pointer to an object of the registered class `info`.
  PyObject* wrapPtrOfClass(void* pointer, TarnwickClassInfo* info, bool passOwnership = false);
  //! A new wrapper of the class, filled from C++ and entered in the wrapper map (new reference).
  TarnwickInstanceWrapper* createNewTarnwickInstanceWrapper(QObject* object, TarnwickClassInfo* info,
                                                            void* plainPointer = nullptr);
  //! The live wrapper of the pointer (borrowed), dropping a stale entry; null when none.
  TarnwickInstanceWrapper* findWrapperAndRemoveUnused(void* pointer);
  void addWrapperPointer(void* pointer, TarnwickInstanceWrapper* wrapper);
  //! A shell object is being destroyed: cut its Python wrapper loose. `shellWrapper` is the
  //! Python object the shell names (a Python subclass's), else null. Off the interpreter's
  //! thread while thread support is off, no Python object is touched: the wrapper is let go
  //! later on the interpreter's thread (releasePendingShellWrappers). Inside the caller's lock
  //! scope, which takes the interpreter lock where thread support is on.
  void shellClassDeleted(void* shellObject, TarnwickInstanceWrapper* shellWrapper = nullptr);
  //! Lets go of the wrappers of shells deleted on other threads while thread support was off.
  //! Called with the interpreter lock held, on the interpreter's thread; cheap when none wait.
  void releasePendingShellWrappers()
  {
    if (_hasPendingShellWrappers.load(std::memory_order_acquire)) {
      releasePendingShellWrappersNow();
    }
  }
  //! The marker tuple ("dummy",): calling a wrapped class with it makes an empty wrapper.
  static PyObject* dummyTuple();
  void* unwrapForeignWrapper(const QByteArray& className, PyObject* object);
  PyObject* wrapMemoryAsBuffer(const void* data, Py_ssize_t size);
  PyObject* wrapMemoryAsBuffer(void* data, Py_ssize_t size);

  //! Tells the host's hook that a wrapper let go of a live, parentless QObject it does not own.
  void objectNoLongerWrapped(QObject* object)
  {
    if (_noLongerWrappedCB) {
      _noLongerWrappedCB(object);
    }
  }
  //! Extra text for the AttributeError of a QObject's missing attribute, from the host's hook.
  QString missingAttributeText(QObject* object, const QString& attributeName) const
  {
    return _missingAttributeCB ? _missingAttributeCB(object, attributeName) : QString();
  }

  //! The text or None that help() on a wrapped class or object returns (new reference).
  PyObject* help(TarnwickClassInfo* info);

  //! The live Python wrapper of each wrapped pointer (no reference counted).
  TarnwickPointerMap<TarnwickInstanceWrapper*> _wrappedObjects;
  //! Classes of value types already wrapped, with their meta type's name (a view of Qt's
  //! text, which lives as long as the process), by meta type id (wrapPtrOfMetaType).
  struct ValueClass
  {
    TarnwickClassInfo* info = nullptr;
    QByteArray name;
  };
  QHash<int, ValueClass> _classInfoByMetaTypeId;
  //! The entry found last: calls returning one type in a row find it without the table.
  int _lastValueClassId = 0;
  ValueClass _lastValueClass;
  //! The QObject a wrapper with watchesObject set depends on (cleared by Qt when it dies), or
  //! the wrapper whose object it points into (held by its kept arguments), and their class name
  //! for the error of a later use.
  //! A part of owner's object that a slot of it answered (a block's layout) stays one only while
  //! that slot, asked again, answers the same address: askedBy, when the owner points into data
  //! that Qt frees on its own.
  struct WatchedObject
  {
    QPointer<QObject> object;
    QByteArray className;
    TarnwickInstanceWrapper* owner = nullptr;
    TarnwickSlotInfo* askedBy = nullptr;
    //! The wrapper is an address into owner's object (a field, a block's layout), not a value
    //! referring to it: a copy of it is a value of its own.
    bool partOfOwner = false;
  };
  TarnwickPointerMap<WatchedObject> _watchedObjects;
  //! The class name of a watched object as its wrapper records it.
  QByteArray watchedClassName(QObject* object);

  TarnwickObjectReleasedHook* _noLongerWrappedCB = nullptr;
  TarnwickObjectWrappedHook* _wrappedCB = nullptr;
  TarnwickMissingAttributeHook* _missingAttributeCB = nullptr;
  QList<TarnwickCppWrapperFactory*> _cppWrapperFactories;          //!< not owned
  QList<TarnwickForeignWrapperFactory*> _foreignWrapperFactories;  //!< not owned
  TarnwickProfilingHook* _profilingCB = nullptr;
  //! Answers help() on a wrapped class: the runtime's, which may emit its help signal.
  PyObject* (*_helpHook)(TarnwickClassInfo* info) = nullptr;

  //! Gives a class first met while wrapping its Python class: the QObject class of the meta
  //! object, or (for a null meta object) the C++ class of the name. The class registration,
  //! which makes Python classes in a layer above, provides it.
  typedef void ClassRegistrar(const QMetaObject* metaObject, const char* className);

protected:
  TarnwickWrapping(TarnwickClassRegistry& classes, ClassRegistrar* registerClass);
  ~TarnwickWrapping();
  TarnwickWrapping(const TarnwickWrapping&) = delete;
  TarnwickWrapping& operator=(const TarnwickWrapping&) = delete;

private:
  //! The class info of the QObject's own class, registered into "private" when no binding did.
  TarnwickClassInfo* classInfoOfQObject(const QMetaObject* meta);
  //! wrapPtr with the class of the name already looked up (null when none is registered).
  PyObject* wrapPtrOfClass(void* pointer, const QByteArray& className, TarnwickClassInfo* info, bool passOwnership);
  void releasePendingShellWrappersNow();
  //! Cuts the wrapper of a deleted shell loose (the interpreter lock held).
  void releaseShellWrapper(void* shellObject, TarnwickInstanceWrapper* wrapper);

  //! Shells deleted on other threads while thread support was off, with their wrappers,
  //! waiting for the interpreter's thread.
  struct PendingShellWrapper
  {
    void* shell;
    TarnwickInstanceWrapper* wrapper;
  };
  QMutex _pendingShellWrappersMutex;
  QList<PendingShellWrapper> _pendingShellWrappers;
  std::atomic<bool> _hasPendingShellWrappers{false};

  TarnwickClassRegistry& _classes;
  ClassRegistrar* _registerClass;
  // The last object watchedClassName() named, while it lives, and its name.
  QPointer<QObject> _lastWatched;
  QByteArray _lastWatchedClassName;
  inline static TarnwickWrapping* _instance = nullptr;
};
