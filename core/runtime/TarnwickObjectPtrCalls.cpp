// The calls a handle makes on its object through the runtime: a module or dict handle
// evaluates code and reads and writes variables in it.
#include "TarnwickObjectPtr.h"

#include "Tarnwick.h"

QVariant TarnwickObjectPtr::evalScript(const QString& script, int start)
{
  return Tarnwick::self()->evalScript(_object, script, start);
}

void TarnwickObjectPtr::evalFile(const QString& filename)
{
  Tarnwick::self()->evalFile(_object, filename);
}

QVariant TarnwickObjectPtr::evalCode(PyObject* code)
{
  return Tarnwick::self()->evalCode(_object, code);
}

void TarnwickObjectPtr::addObject(const QString& name, QObject* object)
{
  Tarnwick::self()->addObject(_object, name, object);
}

void TarnwickObjectPtr::addVariable(const QString& name, const QVariant& v)
{
  Tarnwick::self()->addVariable(_object, name, v);
}

void TarnwickObjectPtr::removeVariable(const QString& name)
{
  Tarnwick::self()->removeVariable(_object, name);
}

QVariant TarnwickObjectPtr::getVariable(const QString& name)
{
  return Tarnwick::self()->getVariable(_object, name);
}

QVariant TarnwickObjectPtr::call(const QString& callable, const QVariantList& args, const QVariantMap& kwargs)
{
  return Tarnwick::self()->call(_object, callable, args, kwargs);
}

QVariant TarnwickObjectPtr::call(const QVariantList& args, const QVariantMap& kwargs)
{
  return Tarnwick::self()->call(_object, args, kwargs);
}
