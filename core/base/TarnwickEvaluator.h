#pragma once
// What an object handle needs of the runtime to work on the module or dict it holds:
// evaluating code in it and reading, writing and calling its variables. The runtime provides
// it while it is up, so a handle never reaches up to the singleton; while the runtime is down
// a handle's calls do nothing and return an invalid QVariant.
#include "TarnwickExport.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QObject;

class TARNWICK_EXPORT TarnwickEvaluator
{
public:
  //! The runtime's evaluator while the runtime is up, else null.
  static TarnwickEvaluator* current() { return _current; }

  virtual QVariant evalScript(PyObject* object, const QString& script, int start) = 0;
  virtual void evalFile(PyObject* object, const QString& filename) = 0;
  virtual QVariant evalCode(PyObject* object, PyObject* code) = 0;
  virtual void addObject(PyObject* object, const QString& name, QObject* qobject) = 0;
  virtual void addVariable(PyObject* object, const QString& name, const QVariant& value) = 0;
  virtual void removeVariable(PyObject* object, const QString& name) = 0;
  virtual QVariant getVariable(PyObject* object, const QString& name) = 0;
  //! Calls the callable found by a dotted name in object.
  virtual QVariant call(PyObject* object, const QString& callable, const QVariantList& args,
                        const QVariantMap& kwargs) = 0;
  //! Calls object itself.
  virtual QVariant call(PyObject* callable, const QVariantList& args, const QVariantMap& kwargs) = 0;

protected:
  ~TarnwickEvaluator() = default;
  static void setCurrent(TarnwickEvaluator* evaluator) { _current = evaluator; }

private:
  inline static TarnwickEvaluator* _current = nullptr;
};
