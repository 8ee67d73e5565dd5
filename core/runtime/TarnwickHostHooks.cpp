// What a host plugs into the wrapping of objects (wrapper factories, the wrapped, released
// and missing-attribute hooks, the profiling hook) and how a class's help() reaches it.
#include "Tarnwick.h"

#include "TarnwickClassInfo.h"
#include "TarnwickPrivate.h"

void Tarnwick::addWrapperFactory(TarnwickCppWrapperFactory* factory)
{
  // The list keeps the bare pointer, so the factory has to outlive its registration. Adding one
  // twice stores it twice.
  _p->_cppWrapperFactories.append(factory);
}

void Tarnwick::addWrapperFactory(TarnwickForeignWrapperFactory* factory)
{
  _p->_foreignWrapperFactories.append(factory);
}

void Tarnwick::removeWrapperFactory(TarnwickCppWrapperFactory* factory)
{
  // Drops each copy of the pointer, however often it was added, and does not delete the factory.
  _p->_cppWrapperFactories.removeAll(factory);
}

void Tarnwick::removeWrapperFactory(TarnwickForeignWrapperFactory* factory)
{
  _p->_foreignWrapperFactories.removeAll(factory);
}

void Tarnwick::setQObjectWrappedCallback(TarnwickObjectWrappedHook* callback)
{
  // One hook is kept at a time: a later call replaces the earlier hook.
  _p->_wrappedCB = callback;
}

void Tarnwick::setQObjectNoLongerWrappedCallback(TarnwickObjectReleasedHook* callback)
{
  _p->_noLongerWrappedCB = callback;
}

void Tarnwick::setQObjectMissingAttributeCallback(TarnwickMissingAttributeHook* callback)
{
  _self->_p->_missingAttributeCB = callback;
}

void Tarnwick::qObjectNoLongerWrappedCB(QObject* object)
{
  _self->_p->objectNoLongerWrapped(object);
}

QString Tarnwick::qObjectMissingAttributeCallback(QObject* object, const QString& attributeName)
{
  // With no runtime there is no hook to ask, so the caller gets an empty string and _self is not
  // dereferenced.
  if (!_self || !_self->_p) {
    return QString();
  }
  return _self->_p->missingAttributeText(object, attributeName);
}

PyObject* Tarnwick::helpCalled(TarnwickClassInfo* info)
{
  // With HelpBySignal the host shows the help itself: it gets the class name and Python gets None.
  if (_p->_initFlags & HelpBySignal) {
    emit pythonHelpRequest(info->className());
    Py_RETURN_NONE;
  }
  // The temporary UTF-8 bytes live until the end of this statement, long enough for Python to copy
  // them.
  return PyUnicode_FromString(info->help().toUtf8().constData());
}

void Tarnwick::setProfilingCallback(ProfilingCallback* callback)
{
  _p->_profilingCB = callback;
}
