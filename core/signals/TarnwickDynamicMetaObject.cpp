#include "TarnwickDynamicMetaObject.h"
#include "TarnwickThreadContext.h"
#include "TarnwickWrapping.h"
#include "TarnwickDiagnostics.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConversion.h"
#include "TarnwickErrorReporter.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickInterpreterEnd.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickProperty.h"
#include "TarnwickSignal.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickPythonEntry.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QtCore/private/qmetaobject_p.h>
#include <QtCore/private/qmetaobjectbuilder_p.h>

namespace {

// The signature of the signal a Property names as its notify signal: a declaration's first one,
// or a wrapped class's signal (QObject.objectNameChanged); empty for none.
QByteArray notifySignature(PyObject* notify)
{
  if (TarnwickDeclaredSignal* declared = notify ? TarnwickSignalFunction_declaration(notify) : nullptr) {
    return declared->signatures.isEmpty() ? QByteArray() : declared->name + "(" + declared->signatures.first() + ")";
  }
  TarnwickSlotInfo* chain =
    notify && Py_TYPE(notify) == &TarnwickSignalFunction_Type ? reinterpret_cast<TarnwickSignalObject*>(notify)->slotChain
                                                                : nullptr;
  return chain ? chain->signature() : QByteArray();
}

// The signal of the signature that a base class declares, invalid for none.
QMetaMethod baseSignal(const QMetaObject* superClass, const QByteArray& signature)
{
  const int index = superClass ? superClass->indexOfSignal(QMetaObject::normalizedSignature(signature)) : -1;
  return index < 0 ? QMetaMethod() : superClass->method(index);
}

// A property whose notify signal a base class declares, and the class info entry that puts the
// signal's name into the meta object's strings, where Qt looks the signal up.
struct BaseNotify
{
  int property;
  int nameEntry;
};

// Makes each property of the built meta object notify by the signal of its base class: the
// property's notify index holds the string of the signal's name, flagged as not yet resolved,
// as moc writes it for such a signal. The builder offers no form of it.
void setBaseNotifySignals(QMetaObject* meta, const QList<BaseNotify>& notifies)
{
  auto* data = const_cast<uint*>(meta->d.data);
  const QMetaObjectPrivate* header = QMetaObjectPrivate::get(meta);
  for (const BaseNotify& notify : notifies) {
    const uint name = data[header->classInfoData + 2 * notify.nameEntry + 1];
    data[header->propertyData + QMetaObjectPrivate::IntsPerProperty * notify.property + 3] = IsUnresolvedSignal | name;
  }
}

// The class record of a Python type, when the type is a wrapped class or a subclass of one.
TarnwickClassWrapper* classWrapperOf(PyTypeObject* type)
{
  if (!type || !PyObject_TypeCheck(reinterpret_cast<PyObject*>(type), &TarnwickClassWrapper_Type)) {
    return nullptr;
  }
  return reinterpret_cast<TarnwickClassWrapper*>(type);
}

// Stores a converted value in Qt's argument slot: the conversion either wrote it in place
// or handed back the address of an existing value, which is copied.
bool storeConverted(void* converted, void* target, QMetaType type)
{
  if (!converted) {
    return false;
  }
  if (converted != target && target && type.isValid()) {
    type.destruct(target);
    type.construct(target, converted);
  }
  return true;
}

// Builds the meta object of a Python class from its body's declarations, above superClass; a
// class that declares nothing has its base's.
const QMetaObject* buildDynamicMetaObject(TarnwickClassWrapper* type, const QMetaObject* superClass)
{
  static PyObject* slotsAttributeName = PyUnicode_InternFromString("_qtSlots");
  auto* pythonType = reinterpret_cast<PyTypeObject*>(type);

  QMetaObjectBuilder builder;
  builder.setSuperClass(superClass);
  builder.setClassName(pythonType->tp_name);
  bool added = false;
  QList<BaseNotify> notifiedByBase;

  PyObject* dict = pythonType->tp_dict;
  PyObject* key;
  PyObject* value;
  Py_ssize_t position = 0;
  // Signals first: they must precede the class's other methods.
  while (PyDict_Next(dict, &position, &key, &value)) {
    TarnwickDeclaredSignal* declaration = TarnwickSignalFunction_declaration(value);
    if (!declaration || !PyUnicode_Check(key)) {
      continue;
    }
    declaration->name = PyUnicode_AsUTF8(key);
    for (const QByteArray& signature : qAsConst(declaration->signatures)) {
      builder.addSignal(declaration->name + "(" + signature + ")");
      added = true;
    }
  }

  position = 0;
  while (PyDict_Next(dict, &position, &key, &value)) {
    if (!PyUnicode_Check(key)) {
      continue;
    }
    if (TarnwickPropertyData* data = TarnwickProperty_data(value)) {
      QMetaPropertyBuilder property = builder.addProperty(PyUnicode_AsUTF8(key), data->cppType);
      property.setReadable(true);
      property.setWritable(data->fset != nullptr);
      property.setResettable(data->freset != nullptr);
      property.setDesignable(data->designable);
      property.setScriptable(data->scriptable);
      property.setStored(data->stored);
      property.setUser(data->user);
      property.setConstant(data->constant);
      property.setFinal(data->final);
      added = true;
      const QByteArray signature = notifySignature(data->notify);
      if (!signature.isEmpty()) {
        const int index = builder.indexOfSignal(signature);
        if (index >= 0) {
          property.setNotifySignal(builder.method(index));
        } else if (const QMetaMethod inherited = baseSignal(superClass, signature); inherited.isValid()) {
          // Qt looks such a signal up by its name among those that send nothing, as for a class
          // moc made, which takes no other.
          if (inherited.parameterCount() == 0) {
            notifiedByBase.append({property.index(), builder.addClassInfo("notify " + QByteArray(PyUnicode_AsUTF8(key)),
                                                                         inherited.name())});
          } else {
            TarnwickDiagnostics::line("the notify signal " + signature + " of property " + PyUnicode_AsUTF8(key) +
                                      " is a base class's that sends arguments, and Qt takes a base class's notify "
                                      "signal only when it sends none: declare it without arguments, or in the "
                                      "property's class");
          }
        } else {
          TarnwickDiagnostics::unterminated(QByteArray("could not find notify signal signature ") +
                                            signature.constData());
        }
      }
    } else if (PyFunction_Check(value)) {
      PyObject* slotTexts = PyObject_GetAttr(value, slotsAttributeName);
      if (!slotTexts) {
        PyErr_Clear();
        continue;
      }
      if (PyList_Check(slotTexts)) {
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(slotTexts); i++) {
          PyObject* entry = PyList_GET_ITEM(slotTexts, i);
          const char* text = PyUnicode_Check(entry) ? PyUnicode_AsUTF8(entry) : nullptr;
          const QList<QByteArray> parts = text ? QByteArray(text).split(' ') : QList<QByteArray>();
          if (parts.size() < 2) {
            PyErr_Clear();
            continue;
          }
          QMetaMethodBuilder slot = builder.addSlot(parts.at(1));
          slot.setReturnType(parts.at(0));
          added = true;
        }
      }
      Py_DECREF(slotTexts);
    }
  }

  TarnwickDynamicClassInfo* info = type->subclassInfo;
  if (added) {
    QMetaObject* built = builder.toMetaObject();
    setBaseNotifySignals(built, notifiedByBase);
    info->dynamicMetaObject = built;
    delete info->dynamicClassInfo;
    info->dynamicClassInfo = new TarnwickClassInfo();
    info->dynamicClassInfo->setupQObject(info->dynamicMetaObject);
  } else {
    info->dynamicMetaObject = superClass;
  }
  return info->dynamicMetaObject;
}

// The meta object of a Python class, built with those of its Python bases, above base.
const QMetaObject* setupDynamicMetaObjectChain(TarnwickClassWrapper* type, const QMetaObject* base)
{
  if (type->subclassInfo->dynamicMetaObject) {
    return type->subclassInfo->dynamicMetaObject;
  }
  TarnwickClassWrapper* pythonBase = classWrapperOf(reinterpret_cast<PyTypeObject*>(type)->tp_base);
  const bool baseIsPythonSubclass = pythonBase && pythonBase->subclassInfo;
  return buildDynamicMetaObject(type, baseIsPythonSubclass ? setupDynamicMetaObjectChain(pythonBase, base) : base);
}

// Calls the Python method of object's wrapper that Qt invokes: an argument object that an earlier
// handler of the emission delivering it deleted arrives as None.
void callMethodInPython(TarnwickPythonEntry& entry, QObject* object, QMetaMethod& method,
                        TarnwickInstanceWrapper* wrapper, void** arguments)
{
  PyObject* callable = PyObject_GetAttrString(reinterpret_cast<PyObject*>(wrapper), method.name().constData());
  if (!callable) {
    PyErr_Clear();
    return;
  }
  const TarnwickMethodInfo* info = TarnwickMethodInfo::getCachedMethodInfo(method, nullptr);
  // A slot delivered an emission's own array, which holds what an earlier handler may have deleted
  // since: the objects are read through the guards the emission took, if it took any.
  PyObject* result = entry.call(nullptr, TarnwickQtGoesOn::Nothing, callable, info, arguments, nullptr, object);
  if (result) {
    const TarnwickMethodInfo::ParameterInfo& returnType = info->parameterInfos().at(0);
    if (arguments[0] && method.returnMetaType().id() != QMetaType::Void) {
      void* converted = TarnwickConv::ConvertPythonToQt(returnType, result, false, nullptr, arguments[0], nullptr);
      if (!storeConverted(converted, arguments[0], method.returnMetaType())) {
        // A result that does not convert is not reported.
        PyErr_Clear();
      }
    }
    Py_DECREF(result);
  }
  Py_DECREF(callable);
}

}  // namespace

const QMetaObject* TarnwickDynamicMetaObject::getDynamicMetaObject(TarnwickInstanceWrapper* wrapper, const QMetaObject* base)
{
  if (TarnwickGILScope::isGILScopeEnabled() && !TarnwickThreadContext::holdsLock()) {
    // Qt may ask holding a lock of its own (a destructor disconnecting a sender asks the sender's
    // meta object), which a thread holding the interpreter lock may be waiting for (a disconnect
    // from Python): a meta object built already, which stays as long as its class and so as its
    // objects, is answered without the interpreter lock. As the interpreter ends, a thread that
    // would stop entering Python, keeping Qt's lock for ever, gets the class's own, as it does
    // once the interpreter has ended.
    TarnwickClassWrapper* type = classWrapperOf(Py_TYPE(reinterpret_cast<PyObject*>(wrapper)));
    if (type && type->subclassInfo && type->subclassInfo->dynamicMetaObject) {
      return type->subclassInfo->dynamicMetaObject;
    }
    if (TarnwickInterpreterEnd::wouldStopEntering()) {
      return base;
    }
  }
  TarnwickGILScope gil;
  // With thread support off, Python is entered only on the interpreter's own thread: Qt's
  // questions from other threads (a render thread casting an item) get the class's own meta
  // object.
  if (!TarnwickThreadContext::pythonRuns()) {
    return base;
  }
  TarnwickClassWrapper* type = classWrapperOf(Py_TYPE(reinterpret_cast<PyObject*>(wrapper)));
  if (!type || !type->subclassInfo) {
    return base;
  }
  if (type->subclassInfo->dynamicMetaObject) {
    return type->subclassInfo->dynamicMetaObject;
  }
  if (TarnwickThreadContext::python() != TarnwickPythonState::Runs) {
    // As the interpreter ends, the objects it deletes may be of a class nothing asked yet: none
    // of the class's own members is used any more, and none is built.
    return base;
  }
  // Qt may ask for the meta object while a Python error is pending; building must not lose it.
  PyObject* pending = PyErr_GetRaisedException();
  const QMetaObject* meta = setupDynamicMetaObjectChain(type, base);
  PyErr_SetRaisedException(pending);
  return meta;
}

int TarnwickDynamicMetaObject::handleMetaCall(QObject* object, TarnwickInstanceWrapper* wrapper, QMetaObject::Call call, int id,
                                    void** arguments)
{
  const QMetaObject* meta = object->metaObject();
  const int methodCount = meta->methodCount();

  if (call == QMetaObject::InvokeMetaMethod) {
    QMetaMethod method = meta->method(id);
    if (!method.isValid()) {
      return id - methodCount;
    }
    if (method.methodType() == QMetaMethod::Signal) {
      // Signals are declared first in each class, so the local method index is the
      // local signal index.
      const QMetaObject* enclosing = method.enclosingMetaObject();
      QMetaObject::activate(object, enclosing, id - enclosing->methodOffset(), arguments);
    } else if (wrapper) {
      TarnwickPythonEntry entry;
      if (entry.mayRun()) {
        callMethodInPython(entry, object, method, wrapper, arguments);
      }
    }
    return id - methodCount;
  }

  // Without a Python object there is no Python function to serve the property.
  if ((call != QMetaObject::ReadProperty && call != QMetaObject::WriteProperty &&
       call != QMetaObject::ResetProperty) ||
      !wrapper) {
    return id - methodCount;
  }
  TarnwickPythonEntry entry;
  if (!entry.mayRun()) {
    return id - methodCount;
  }
  // Qt may be inside a destruction while the property's accessors run.
  const TarnwickCalledByQtFrame calledByQt(nullptr, TarnwickQtGoesOn::Nothing);
  const QMetaProperty property = meta->property(id);
  if (!property.isReadable()) {
    return id - methodCount;
  }
  // The generic lookup finds what Python defined: the instance dictionary, then the class.
  PyObject* name = PyUnicode_FromString(property.name());
  PyObject* found = name ? PyObject_GenericGetAttr(reinterpret_cast<PyObject*>(wrapper), name) : nullptr;
  Py_XDECREF(name);
  if (!found) {
    PyErr_Clear();
    return id - methodCount;
  }
  TarnwickPropertyData* data = TarnwickProperty_data(found);
  if (!data) {
    Py_DECREF(found);
    return id - methodCount;
  }
  const TarnwickMethodInfo::ParameterInfo& parameter =
    TarnwickMethodInfo::getParameterInfoForMetaType(property.userType());
  PyObject* self = reinterpret_cast<PyObject*>(wrapper);
  int result = -1;
  if (call == QMetaObject::ReadProperty && !data->fget) {
    // A write-only property (an animation's target, say) that Qt reads answers the empty
    // value quietly; only Python's own reads of it raise.
    result = 0;
  } else if (call == QMetaObject::ReadProperty) {
    PyObject* value = data->callGetter(self);
    if (value) {
      void* converted = TarnwickConv::ConvertPythonToQt(parameter, value, false, nullptr, arguments[0], nullptr);
      if (storeConverted(converted, arguments[0], property.metaType())) {
        result = 0;
      }
      Py_DECREF(value);
    }
  } else if (call == QMetaObject::WriteProperty) {
    PyObject* value = TarnwickConv::ConvertQtValueToPython(parameter, arguments[0]);
    if (value) {
      result = data->callSetter(self, value) ? 0 : -1;
      Py_DECREF(value);
    }
  } else {
    result = data->callReset(self) ? 0 : -1;
  }
  if (PyErr_Occurred()) {
    TarnwickErrorReporter::report(true);
  }
  Py_DECREF(found);
  return result;
}

bool TarnwickDynamicMetaObject::servesMethod(QObject* object, int methodIndex)
{
  TarnwickWrapping* wrapping = TarnwickWrapping::instance();
  const QMetaMethod method = object->metaObject()->method(methodIndex);
  TarnwickInstanceWrapper* wrapper = wrapping && method.isValid() ? wrapping->findWrapperAndRemoveUnused(object) : nullptr;
  if (!wrapper) {
    return false;
  }
  // The meta object of the class whose body declares it, among the Python classes of the object's
  // type and its bases; one that declares nothing has its base's.
  const QMetaObject* declaring = method.enclosingMetaObject();
  for (PyTypeObject* type = Py_TYPE(reinterpret_cast<PyObject*>(wrapper)); type; type = type->tp_base) {
    TarnwickClassWrapper* pythonClass = classWrapperOf(type);
    if (!pythonClass || !pythonClass->subclassInfo) {
      break;
    }
    if (pythonClass->subclassInfo->dynamicClassInfo && pythonClass->subclassInfo->dynamicMetaObject == declaring) {
      return true;
    }
  }
  return false;
}

void TarnwickDynamicMetaObject::handleVirtualOverloadReturnError(const char* methodName, const TarnwickMethodInfo* methodInfo,
                                                       PyObject* result)
{
  // A str as it is, anything else (None, an enum value) as its repr().
  bool ok = false;
  QString resultText = TarnwickConv::PyObjGetString(result, true, ok);
  if (!ok) {
    resultText = TarnwickConv::PyObjGetRepresentation(result);
  }
  const QByteArray typeName =
    methodInfo && methodInfo->parameterCount() > 0 ? methodInfo->parameterInfos().at(0).plainTypeName : QByteArray();
  PyErr_Format(PyExc_AttributeError,
               "Return value '%s' can not be converted to expected C++ type '%s' as return value of virtual "
               "method %s",
               resultText.toUtf8().constData(), typeName.constData(), methodName);
  TarnwickErrorReporter::report(true);
}
