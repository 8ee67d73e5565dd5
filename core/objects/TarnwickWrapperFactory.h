#pragma once
// What a host plugs into the wrapping of C++ objects: factories for classes without
// generated wrappers and for objects of other Python bindings, and the wrapping hooks. The
// runtime calls each of them on the thread that wraps the object, with the interpreter lock
// held; they report failure by their results (null: not served) and must not raise.
#include "TarnwickExport.h"

#include <QByteArray>
#include <QString>

class QObject;

//! Serves classes without generated wrappers with a per-object wrapper QObject, whose
//! public slots (first argument the object pointer) become the class's methods.
class TARNWICK_EXPORT TarnwickCppWrapperFactory
{
public:
  TarnwickCppWrapperFactory() = default;
  virtual ~TarnwickCppWrapperFactory() = default;
  //! A wrapper object for the pointer, or null when this factory does not serve the class.
  virtual QObject* wrapperObjectFor(const QByteArray& className, void* pointer) = 0;
};

//! Lets objects of another Python binding stand for C++ pointers.
class TARNWICK_EXPORT TarnwickForeignWrapperFactory
{
public:
  TarnwickForeignWrapperFactory() = default;
  virtual ~TarnwickForeignWrapperFactory() = default;
  //! A new reference to the foreign object for the pointer, or null.
  virtual PyObject* pythonObjectFor(const QByteArray& className, void* pointer) = 0;
  //! The C++ pointer held by a foreign object, or null.
  virtual void* cppPointerFor(const QByteArray& className, PyObject* object) = 0;
};

//! Called when a parentless QObject gets its first wrapper.
typedef void TarnwickObjectWrappedHook(QObject* object);
//! Called when a wrapper lets go of a live, parentless QObject it does not own.
typedef void TarnwickObjectReleasedHook(QObject* object);
//! Extra text appended to the AttributeError of a missing attribute of a QObject.
typedef QString TarnwickMissingAttributeHook(QObject* object, const QString& attributeName);

//! When a profiled call begins and ends (Tarnwick::CallBegins, Tarnwick::CallEnds).
enum TarnwickProfilingState { TarnwickCallBegins = 1, TarnwickCallEnds = 2 };
//! Reports the begin and end of every wrapped slot call and Qt property access.
typedef void TarnwickProfilingHook(TarnwickProfilingState state, const char* className, const char* methodName,
                                   PyObject* args);
