#pragma once
// What every shell runs besides its overrides: the shell's destructor, meta object and meta
// call. An override holds only its own data (a TarnwickShellOverride, whose procedure the core
// runs: find the Python method, call it, convert its result) and its C++ fallback.
#include "TarnwickBindingSupport.h"

#include <QObject>

#include <type_traits>

//! A shell's destructor: the runtime detaches the Python object from the dying C++ object.
//! The runtime may already be gone when a shell outlives it. The shell names its Python object
//! itself: on another thread the runtime may not look it up. A QObject shell names itself as
//! one too: its destruction has begun, which only its own class can tell before QObject's.
template <class Shell>
inline void tarnwickShellDestroyed(Shell* shell)
{
  QObject* object = nullptr;
  if constexpr (std::is_base_of_v<QObject, Shell>) {
    object = shell;
  }
  TarnwickBindingSupport::shellDeleted(shell, shell->_instanceWrapper, object);
}

//! A QObject shell's metaObject(): a dynamic meta object Qt already has, else the one the
//! runtime builds for a Python subclass (its signals, slots and properties), else the class's.
inline const QMetaObject* tarnwickShellMetaObject(const QObjectData* data, TarnwickInstanceWrapper* wrapper,
                                                  const QMetaObject* staticMetaObject)
{
  if (data->metaObject) {
    return data->dynamicMetaObject();
  }
  return TarnwickBindingSupport::dynamicMetaObject(wrapper, staticMetaObject);
}

//! A QObject shell's qt_metacall(), given what the class's own qt_metacall returned: the ids
//! beyond the C++ class are the Python subclass's, which the runtime serves. It expects the
//! absolute id the shell received. The shell calls it only for a call its class did not serve
//! (a result of 0 or more): a call the class served may have deleted the shell (a dialog's
//! exec deleting a dialog that deletes itself on close), whose wrapper field is then gone.
inline int tarnwickShellMetaCall(QObject* shell, TarnwickInstanceWrapper* wrapper, int classResult,
                                 QMetaObject::Call call, int id, void** args)
{
  return TarnwickBindingSupport::handleMetaCall(shell, wrapper, classResult, call, id, args);
}
