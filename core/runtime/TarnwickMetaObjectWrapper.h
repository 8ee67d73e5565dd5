/*
 * Forwards calls made from Python on a QMetaObject to the Qt method of the same purpose. Most
 * slots take the meta-object as their first argument, obj, and keep no state of their own; those
 * whose names start with static_ take none and call static functions of QMetaObject. A typical use
 * first normalizes a signature, then searches for its index and passes that index to the matching
 * accessor to get the QMetaMethod, QMetaEnum or other description.
 */
#pragma once
// The wrapper object of class "QMetaObject" (package "QtCore"): makes const QMetaObject*
// values, such as the result of obj.metaObject(), usable from Python.
#include "TarnwickExport.h"
#include "TarnwickOwnershipHolders.h"
#include "TarnwickRefusal.h"

#include <QByteArray>
#include <QMetaClassInfo>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>

#include <cstring>

class TARNWICK_EXPORT TarnwickWrapper_QMetaObject : public QObject
{
  Q_OBJECT

public Q_SLOTS:
  const char* getClassName(QMetaObject* obj) const { return obj->className(); }
  // The chain of base classes ends with null, which is the result for QObject's own meta-object.
  const QMetaObject* superClass(QMetaObject* obj) const { return obj->superClass(); }

  // Indexes run through the base classes first, and the offset is where the members of the class
  // itself begin. With an offset of 5 and a count of 8, its own are 5, 6 and 7.
  int methodOffset(QMetaObject* obj) const { return obj->methodOffset(); }
  int enumeratorOffset(QMetaObject* obj) const { return obj->enumeratorOffset(); }
  int propertyOffset(QMetaObject* obj) const { return obj->propertyOffset(); }
  int classInfoOffset(QMetaObject* obj) const { return obj->classInfoOffset(); }

  int constructorCount(QMetaObject* obj) const { return obj->constructorCount(); }
  int methodCount(QMetaObject* obj) const { return obj->methodCount(); }
  int enumeratorCount(QMetaObject* obj) const { return obj->enumeratorCount(); }
  int propertyCount(QMetaObject* obj) const { return obj->propertyCount(); }
  int classInfoCount(QMetaObject* obj) const { return obj->classInfoCount(); }

  // Qt reads the names it looks up: None is refused, never a null pointer.
  int indexOfConstructor(QMetaObject* obj, TarnwickNotNull<const char*> constructor) const
  {
    // The searches give -1 when nothing matches. Those for constructors, methods, signals and
    // slots expect a normalized signature.
    return obj->indexOfConstructor(constructor);
  }
  int indexOfMethod(QMetaObject* obj, TarnwickNotNull<const char*> method) const { return obj->indexOfMethod(method); }
  int indexOfSignal(QMetaObject* obj, TarnwickNotNull<const char*> signal) const { return obj->indexOfSignal(signal); }
  int indexOfSlot(QMetaObject* obj, TarnwickNotNull<const char*> slot) const { return obj->indexOfSlot(slot); }
  int indexOfEnumerator(QMetaObject* obj, TarnwickNotNull<const char*> name) const
  {
    return obj->indexOfEnumerator(name);
  }
  int indexOfProperty(QMetaObject* obj, TarnwickNotNull<const char*> name) const { return obj->indexOfProperty(name); }
  int indexOfClassInfo(QMetaObject* obj, TarnwickNotNull<const char*> name) const
  {
    return obj->indexOfClassInfo(name);
  }

  // An index out of range, such as the -1 of a failed search, gives an invalid QMetaMethod rather
  // than an error.
  QMetaMethod constructor(QMetaObject* obj, int index) const { return obj->constructor(index); }
  QMetaMethod method(QMetaObject* obj, int index) const { return obj->method(index); }
  QMetaEnum enumerator(QMetaObject* obj, int index) const { return obj->enumerator(index); }
  QMetaProperty property(QMetaObject* obj, int index) const { return obj->property(index); }
  QMetaClassInfo classInfo(QMetaObject* obj, int index) const { return obj->classInfo(index); }
  QMetaProperty userProperty(QMetaObject* obj) const { return obj->userProperty(); }

  // Qt reads each text up to its argument list: a text without one is read past its end.
  bool static_QMetaObject_checkConnectArgs(TarnwickNotNull<const char*> signal, TarnwickNotNull<const char*> method)
  {
    // "clicked(bool)" passes, while "clicked" raises ValueError in Python before Qt sees it.
    if (!strchr(signal, '(') || !strchr(method, '(')) {
      throw TarnwickRefusal(PyExc_ValueError,
                            "QMetaObject::checkConnectArgs: both texts must be signatures with an argument list");
    }
    return QMetaObject::checkConnectArgs(signal, method);
  }
  QByteArray static_QMetaObject_normalizedSignature(TarnwickNotNull<const char*> method)
  {
    // Gives the spelling the index searches expect: "set( const QString & )" becomes
    // "set(QString)".
    return QMetaObject::normalizedSignature(method);
  }
  QByteArray static_QMetaObject_normalizedType(TarnwickNotNull<const char*> type)
  {
    return QMetaObject::normalizedType(type);
  }
};
