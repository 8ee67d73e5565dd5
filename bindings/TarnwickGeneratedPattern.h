#pragma once
// Everything the generated wrappers, shells and module inits use of the core runtime,
// plus the one helper of the generated pattern that the core does not need itself.
// Python must come before Qt, so this header is always the first include of generated code.
#include "TarnwickPythonInclude.h"

#include "Tarnwick.h"
#include "TarnwickConversion.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickOwnershipHolders.h"
#include "TarnwickPrivate.h"
#include "TarnwickProtocolFlags.h"
#include "TarnwickRegistrationTypes.h"
#include "TarnwickSignal.h"

#include <QDebug>
#include <QMutex>
#include <QObject>
#include <QSet>

//! Remembers the objects that new_ slots created as shells of a class without a virtual
//! destructor, so that its delete_ slot can destroy them as shells (running the shell's
//! destructor, which detaches the Python object, and freeing the whole shell storage)
//! while other objects of the class are deleted as what they are.
template <class Shell>
class TarnwickShellRegistry
{
public:
  static Shell* add(Shell* shell)
  {
    QMutexLocker lock(&mutex());
    objects().insert(static_cast<void*>(shell));
    return shell;
  }

  template <class Base>
  static void destroy(Base* object)
  {
    if (!object) {
      return;
    }
    bool isShell = false;
    {
      QMutexLocker lock(&mutex());
      // A shell has the class as its only base, so both pointers share the address.
      isShell = objects().remove(static_cast<void*>(object));
    }
    if (isShell) {
      delete static_cast<Shell*>(object);
    } else {
      delete object;
    }
  }

private:
  static QSet<void*>& objects()
  {
    static QSet<void*> set;
    return set;
  }
  static QMutex& mutex()
  {
    static QMutex m;
    return m;
  }
};
