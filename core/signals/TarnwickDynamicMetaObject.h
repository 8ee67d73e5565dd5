#pragma once
// Python subclasses of wrapped QObject classes: the meta object of each, built on first use
// from the class body's Signal, Property and Slot declarations, and the meta calls through
// which Qt reaches them. Shells call these through TarnwickBindingSupport.
//
// The signals layer's part of the runtime's private part for subclasses; it keeps no state of
// its own (each class's meta object hangs off its class record).
#include "TarnwickExport.h"

#include <QMetaObject>

class QObject;
class TarnwickMethodInfo;
struct TarnwickInstanceWrapper;

class TARNWICK_EXPORT TarnwickDynamicMetaObject
{
public:
  //! The meta object of a shell's Python class (built on first use), else base.
  const QMetaObject* getDynamicMetaObject(TarnwickInstanceWrapper* wrapper, const QMetaObject* base);
  //! Serves a meta call beyond the C++ class: id is the absolute index the shell received.
  int handleMetaCall(QObject* object, TarnwickInstanceWrapper* wrapper, QMetaObject::Call call, int id,
                     void** arguments);
  //! Whether method methodIndex of object's class is one a Python class body declares, which the
  //! meta call serves. With the interpreter lock held.
  static bool servesMethod(QObject* object, int methodIndex);
  //! Reports a Python override result that does not convert to the C++ return type.
  void handleVirtualOverloadReturnError(const char* methodName, const TarnwickMethodInfo* methodInfo,
                                        PyObject* result);

protected:
  TarnwickDynamicMetaObject() = default;
  ~TarnwickDynamicMetaObject() = default;
};
