// The signal object type: bound and unbound Qt signals of wrapped objects and classes,
// and Signal(*types) declarations in Python class bodies.
#include "TarnwickSignal.h"

#include "TarnwickRunningCall.h"
#include "TarnwickSignalHandlerRegistry.h"
#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConversion.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickTypeRecord.h"

#include <QObject>

#include <structmember.h>

#include <cstring>

namespace {

// Released signal objects, linked through their self field.
TarnwickSignalObject* freeSignalObjects = nullptr;

// Gives an object with one reference and its fields null, reusing a released one if there is one.
// It is not yet tracked by the garbage collector: the caller fills it in and then tracks it. The
// free list has no lock of its own and relies on the interpreter lock.
TarnwickSignalObject* allocateSignalObject()
{
  TarnwickSignalObject* object = freeSignalObjects;
  if (object) {
    // In a released object selfObject is the link to the next free one and not a counted
    // reference, so the head has to move on before the field is reset below.
    freeSignalObjects = reinterpret_cast<TarnwickSignalObject*>(object->selfObject);
    (void)PyObject_Init(reinterpret_cast<PyObject*>(object), &TarnwickSignalFunction_Type);
  } else {
    object = PyObject_GC_New(TarnwickSignalObject, &TarnwickSignalFunction_Type);
    if (!object) {
      return nullptr;
    }
  }
  // Needed on both paths: a new block has undefined fields, and a reused one still holds its list
  // link and its former slotChain.
  object->slotChain = nullptr;
  object->selfObject = nullptr;
  object->moduleObject = nullptr;
  object->declaredSignal = nullptr;
  return object;
}

// Raises the TypeError of an operation on a declaration, which has no object to work on.
void refuseDeclaration(TarnwickSignalObject* self, const char* operation)
{
  const TarnwickDeclaredSignal* declaration = self->declaredSignal;
  // notQObjectOwner is filled by signalSetName when the declaring class has no QObject base; the
  // message can then name that class.
  if (declaration && !declaration->notQObjectOwner.isEmpty()) {
    // Read through an object of its class, whose meta object has no such signal.
    const char* owner = declaration->notQObjectOwner.constData();
    PyErr_Format(PyExc_TypeError,
                 "Cannot %s a signal declared on %s, which does not derive from QObject: a signal needs a "
                 "class that derives from QObject, as in 'class %s(QObject):'",
                 operation, owner, owner);
    return;
  }
  PyErr_Format(PyExc_TypeError, "Cannot %s a signal declaration; use the signal of an instance", operation);
}

// The QObject of a bound signal; otherwise null with a Python exception set, so that
// connect and disconnect fail without touching any connection.
QObject* boundSender(TarnwickSignalObject* self, const char* operation)
{
  // signalInit leaves slotChain null, so an object made by Signal(...) ends here.
  if (!self->slotChain) {
    refuseDeclaration(self, operation);
    return nullptr;
  }
  // A chain without an instance wrapper is a signal read from the class, which has no sender to
  // work on.
  if (!self->selfObject || !TarnwickInstanceWrapper_Check(self->selfObject)) {
    PyErr_Format(PyExc_TypeError, "Cannot %s the unbound signal '%s'; use the signal of an instance", operation,
                 self->slotChain->signature().constData());
    return nullptr;
  }
  auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(self->selfObject);
  // A wrapper with a plainObject has no QObject to send from, and a null guardedObject means the
  // QObject is gone; both lead to the ValueError.
  QObject* sender = wrapper->plainObject ? nullptr : wrapper->guardedObject.data();
  if (!sender) {
    const QString text = TarnwickInstanceWrapper_noObjectText(
      wrapper, QString::asprintf("Trying to %s '%s' on a destroyed %s object", operation,
                                 self->slotChain->slotName().constData(), Py_TYPE(self->selfObject)->tp_name));
    PyErr_SetString(PyExc_ValueError, text.toUtf8().constData());
    return nullptr;
  }
  return sender;
}

// Emitting or calling needs an object to emit on: a declaration has none.
bool checkCallable(TarnwickSignalObject* self)
{
  // A class wrapper in selfObject passes this test; emitFromPython then marks no sender for it.
  if (!self->slotChain || !self->selfObject) {
    refuseDeclaration(self, "emit");
    return false;
  }
  return true;
}

// Builds the form Qt's SIGNAL() macro produces, where a leading 2 marks a signal: "toggled(bool)"
// becomes "2toggled(bool)". connect and disconnect both use it, so they name the same signal.
QByteArray signalText(TarnwickSignalObject* self)
{
  return "2" + self->slotChain->signature();
}

// --- declaration, Signal(*types)

bool declaredTypeName(PyObject* type, QByteArray& name)
{
  name = TarnwickConv::getCPPTypeName(type);
  // An empty name is the conversion's way of saying that the type is unknown. The exception is set
  // here, so the caller only has to return its failure value.
  if (name.isEmpty()) {
    PyErr_Format(PyExc_TypeError, "Unknown Signal argument type: %s", Py_TYPE(type)->tp_name);
    return false;
  }
  return true;
}

// Turns the arguments into overload signatures. Signal(int, float) records one signature with two
// type names, Signal((int,), (int, float)) records two, and Signal((int,), float) records the
// tuple's first and the plain type's last.
int signalInit(PyObject* object, PyObject* args, PyObject* /*kwargs*/)
{
  auto* self = reinterpret_cast<TarnwickSignalObject*>(object);
  // Python code may call __init__ again on the same object; the earlier declaration is dropped.
  delete self->declaredSignal;
  // Stored in the object at once, so that after an early return of -1 signalDealloc still releases
  // it.
  self->declaredSignal = new TarnwickDeclaredSignal();
  TarnwickDeclaredSignal* declaration = self->declaredSignal;

  // Plain arguments together form a single overload, wherever they stand between the tuples, and
  // so are collected apart.
  QList<QByteArray> plainTypes;
  const Py_ssize_t count = PyTuple_Size(args);
  for (Py_ssize_t i = 0; i < count; i++) {
    PyObject* argument = PyTuple_GET_ITEM(args, i);
    // A str is a sequence too and has to be caught first: "int" would otherwise be read as the
    // three types i, n and t.
    if (PyUnicode_Check(argument) || !PySequence_Check(argument)) {
      QByteArray name;
      if (!declaredTypeName(argument, name)) {
        return -1;
      }
      plainTypes << name;
      continue;
    }
    const Py_ssize_t size = PySequence_Size(argument);
    if (size < 0) {
      // A sequence that cannot tell its size adds no overload. Its error is cleared because
      // returning 0 with an exception set would break the rule for tp_init.
      PyErr_Clear();
      continue;
    }
    QList<QByteArray> overloadTypes;
    for (Py_ssize_t j = 0; j < size; j++) {
      PyObject* item = PySequence_GetItem(argument, j);
      if (!item) {
        return -1;
      }
      QByteArray name;
      const bool ok = declaredTypeName(item, name);
      // PySequence_GetItem gave a new reference, released before the check so that the failure
      // path drops it too. The arguments taken from the tuple above are only borrowed.
      Py_DECREF(item);
      if (!ok) {
        return -1;
      }
      overloadTypes << name;
    }
    // An empty tuple adds an empty signature, which is an overload without arguments.
    declaration->signatures << overloadTypes.join(',');
  }
  if (!plainTypes.isEmpty()) {
    declaration->signatures << plainTypes.join(',');
  }
  // Signal() declares one overload without arguments, so a successful init leaves at least one
  // signature.
  if (declaration->signatures.isEmpty()) {
    declaration->signatures << QByteArray();
  }
  return 0;
}

// Leaves declaredSignal null until signalInit has run, which is why its users test it first.
PyObject* signalNew(PyTypeObject* /*type*/, PyObject* /*args*/, PyObject* /*kwargs*/)
{
  TarnwickSignalObject* object = allocateSignalObject();
  if (object) {
    PyObject_GC_Track(object);
  }
  return reinterpret_cast<PyObject*>(object);
}

// --- object slots

void signalDealloc(PyObject* object)
{
  auto* self = reinterpret_cast<TarnwickSignalObject*>(object);
  // Untracked first, so that the collector cannot visit the object while its fields are being
  // released.
  PyObject_GC_UnTrack(object);
  delete self->declaredSignal;
  self->declaredSignal = nullptr;
  Py_CLEAR(self->selfObject);
  Py_CLEAR(self->moduleObject);
  // The memory is kept for allocateSignalObject. The link may be written only after Py_CLEAR has
  // released selfObject, or that reference would be lost.
  self->selfObject = reinterpret_cast<PyObject*>(freeSignalObjects);
  freeSignalObjects = self;
}

// Reports the two references that signalDealloc releases, so that the collector can find cycles
// through a wrapper that leads back to its signal.
int signalTraverse(PyObject* object, visitproc visit, void* arg)
{
  auto* self = reinterpret_cast<TarnwickSignalObject*>(object);
  Py_VISIT(self->selfObject);
  Py_VISIT(self->moduleObject);
  return 0;
}

PyObject* signalRepr(PyObject* object)
{
  auto* self = reinterpret_cast<TarnwickSignalObject*>(object);
  // A declaration has no chain and thus no name to show.
  if (!self->slotChain) {
    return PyUnicode_FromString("Signal");
  }
  const QByteArray name = self->slotChain->slotName();
  // selfObject is a class here and not an instance, hence the separate wording.
  if (self->selfObject && Py_TYPE(self->selfObject) == &TarnwickClassWrapper_Type) {
    TarnwickClassInfo* info = reinterpret_cast<TarnwickClassWrapper*>(self->selfObject)->classInfo();
    return PyUnicode_FromFormat("<unbound qt signal %s of %s type>", name.constData(),
                                info ? info->className().constData() : "?");
  }
  return PyUnicode_FromFormat("<qt signal %s of %s instance at %p>", name.constData(),
                              self->selfObject ? Py_TYPE(self->selfObject)->tp_name : "no",
                              static_cast<void*>(self->selfObject));
}

Py_hash_t signalHash(PyObject* object)
{
  auto* self = reinterpret_cast<TarnwickSignalObject*>(object);
  // Bound signals compare their objects by identity, as bound slots do, and hash them so.
  Py_hash_t h = self->selfObject ? _Py_HashPointer(self->selfObject) : 0;
  // Mixing in the chain keeps the signals of one object apart. Equal signals share both pointers,
  // so they hash alike.
  h ^= _Py_HashPointer(self->slotChain);
  // -1 is reserved for a failed tp_hash and is replaced by -2.
  return h == -1 ? -2 : h;
}

// Orders by object address, then puts a missing chain before a present one, then goes by signature
// text. Equality needs the same object and the same chain.
PyObject* signalRichCompare(PyObject* a, PyObject* b, int op)
{
  if (Py_TYPE(a) != &TarnwickSignalFunction_Type || Py_TYPE(b) != &TarnwickSignalFunction_Type) {
    Py_RETURN_NOTIMPLEMENTED;
  }
  auto* left = reinterpret_cast<TarnwickSignalObject*>(a);
  auto* right = reinterpret_cast<TarnwickSignalObject*>(b);
  int c;
  if (left->selfObject != right->selfObject) {
    c = left->selfObject < right->selfObject ? -1 : 1;
  } else if (left->slotChain == right->slotChain) {
    c = 0;
  } else if (!left->slotChain || !right->slotChain) {
    c = left->slotChain ? 1 : -1;
  } else {
    c = std::strcmp(left->slotChain->signature().constData(), right->slotChain->signature().constData());
    // Equal signatures of different chains never count as equal.
    if (c == 0) {
      c = 1;
    }
  }
  // The macro applies the operator to c and 0: with c = -1, "<" gives True and "==" gives False.
  Py_RETURN_RICHCOMPARE(c, 0, op);
}

// The emission of the signal from Python: no Qt function of the sender goes on after its
// handlers (see TarnwickRunningCall::PythonEmits).
PyObject* emitFromPython(TarnwickSignalObject* self, PyObject* args, PyObject* kwargs)
{
  // selfObject may be a class, so it is cast only after the check. A null wrapper leads to a
  // marker with a null sender, which TarnwickRunningCall::pythonEmits never matches.
  auto* wrapper = TarnwickInstanceWrapper_Check(self->selfObject)
                    ? reinterpret_cast<TarnwickInstanceWrapper*>(self->selfObject)
                    : nullptr;
  // The marker has to be a named local: it must last until the call below returns, since handlers
  // run inside that call and ask for it.
  TarnwickRunningCall::PythonEmits emitting(wrapper && !wrapper->plainObject ? wrapper->liveObject() : nullptr,
                                            self->slotChain);
  return TarnwickMemberFunction_Call(self->slotChain, self->selfObject, args, kwargs);
}

// Calling the signal does the same as emit(), except that only this way accepts keyword arguments.
PyObject* signalCall(PyObject* object, PyObject* args, PyObject* kwargs)
{
  auto* self = reinterpret_cast<TarnwickSignalObject*>(object);
  if (!checkCallable(self)) {
    return nullptr;
  }
  return emitFromPython(self, args, kwargs);
}

// --- methods

PyObject* signalEmit(PyObject* object, PyObject* args)
{
  auto* self = reinterpret_cast<TarnwickSignalObject*>(object);
  if (!checkCallable(self)) {
    return nullptr;
  }
  return emitFromPython(self, args, nullptr);
}

// The sender is checked before the arguments, so a declaration or a destroyed object is reported
// first. The result is a bool telling whether the handler was added.
PyObject* signalConnect(PyObject* object, PyObject* args)
{
  auto* self = reinterpret_cast<TarnwickSignalObject*>(object);
  QObject* sender = boundSender(self, "connect");
  if (!sender) {
    return nullptr;
  }
  if (PyTuple_Size(args) != 1) {
    if (PyTuple_Size(args) == 2 && PyLong_Check(PyTuple_GET_ITEM(args, 1))) {
      // A connection type, which other bindings take here. The connection by signatures is
      // spelled with this signal's own, and a slot taking what it sends.
      const QByteArray signature = self->slotChain->signature();
      // For "toggled(bool)" the bracket is at index 7 and parameters is "(bool)", so the message
      // suggests a receiver method "take(bool)".
      const QByteArray parameters = signature.mid(signature.indexOf('('));
      PyErr_Format(PyExc_ValueError,
                   "Called connect with wrong number of arguments: connect takes the callable alone, and a "
                   "method of a QObject already runs in its object's thread; to queue the call write "
                   "'sig.connect(lambda *args: QTimer.singleShot(0, lambda: slot(*args)))', or connect by "
                   "signatures: 'QObject.connect(sender, \"%s\", receiver, \"take%s\", Qt.QueuedConnection)'",
                   signature.constData(), parameters.constData());
      return nullptr;
    }
    PyErr_SetString(PyExc_ValueError, "Called connect with wrong number of arguments");
    return nullptr;
  }
  PyObject* callable = PyTuple_GET_ITEM(args, 0);
  if (!PyCallable_Check(callable)) {
    // Refused now rather than failing at every emission.
    PyErr_Format(PyExc_TypeError, "connect() needs a callable, got %s", Py_TYPE(callable)->tp_name);
    return nullptr;
  }
  // The temporary from signalText lives until the end of the full expression, so its pointer stays
  // valid during the call.
  const bool connected =
    TarnwickSignalHandlerRegistry::current()->addSignalHandler(sender, signalText(self).constData(), callable);
  return PyBool_FromLong(connected);
}

PyObject* signalDisconnect(PyObject* object, PyObject* args)
{
  auto* self = reinterpret_cast<TarnwickSignalObject*>(object);
  QObject* sender = boundSender(self, "disconnect");
  if (!sender) {
    return nullptr;
  }
  const QByteArray text = signalText(self);
  const Py_ssize_t count = PyTuple_Size(args);
  if (count == 0) {
    // Every Python handler, then every other connection of the signal, C++ ones included.
    bool removed = TarnwickSignalHandlerRegistry::current()->removeSignalHandler(sender, text.constData(), nullptr);
    // QObject::disconnect stands on the left of || so that it runs even when handlers were already
    // removed; the other way round it would be skipped.
    removed = QObject::disconnect(sender, text.constData(), nullptr, nullptr) || removed;
    return PyBool_FromLong(removed);
  }
  // With a callable given, only the handler registry is asked, and connections made in C++ stay.
  if (count == 1) {
    return PyBool_FromLong(
      TarnwickSignalHandlerRegistry::current()->removeSignalHandler(sender, text.constData(), PyTuple_GET_ITEM(args, 0)));
  }
  PyErr_SetString(PyExc_ValueError, "Called disconnect with wrong number of arguments");
  return nullptr;
}

// --- attributes

PyObject* signalDocGetter(PyObject*, void*)
{
  // Without this getter a lookup on a signal object would find the documentation of the type.
  Py_RETURN_NONE;
}

// This is the full signature with its parameter types, as in "toggled(bool)", and not the bare
// name.
PyObject* signalNameGetter(PyObject* object, void*)
{
  auto* self = reinterpret_cast<TarnwickSignalObject*>(object);
  if (!self->slotChain) {
    return PyUnicode_FromString("Signal");
  }
  return PyUnicode_FromString(self->slotChain->signature().constData());
}

PyObject* signalSelfGetter(PyObject* object, void*)
{
  PyObject* self = reinterpret_cast<TarnwickSignalObject*>(object)->selfObject;
  // A declaration has no object and answers None, while a signal read from a class answers with
  // that class. The getter must return a new reference, so None is counted as well.
  if (!self) {
    self = Py_None;
  }
  Py_INCREF(self);
  return self;
}

// signal[type], with which other Qt bindings choose an overload: a signal is connected as it is,
// and its handler gets the signal's arguments.
PyObject* signalSubscript(PyObject* object, PyObject*)
{
  auto* self = reinterpret_cast<TarnwickSignalObject*>(object);
  const QByteArray name = self->slotChain ? self->slotChain->slotName(true) : QByteArray("signal");
  // Raised whatever the key is. A declaration has no slot name, so the example in the message then
  // says "signal".
  PyErr_Format(PyExc_TypeError,
               "a signal takes no [type] subscript: connect to the signal itself, as in 'obj.%s.connect(f)'",
               name.constData());
  return nullptr;
}

// The empty length and assignment entries leave len() and item assignment to the interpreter's own
// refusal.
PyMappingMethods signalMapping = {nullptr, signalSubscript, nullptr};

// A declaration in the body of a class that is no QObject class is no signal of its objects:
// what it is declared on is kept for the refusal of its use.
PyObject* signalSetName(PyObject* object, PyObject* args)
{
  // The interpreter calls this once the class body has run. Both references are borrowed, and the
  // name is only parsed.
  PyObject* owner = nullptr;
  PyObject* name = nullptr;
  if (!PyArg_ParseTuple(args, "OO:__set_name__", &owner, &name)) {
    return nullptr;
  }
  TarnwickDeclaredSignal* declaration = reinterpret_cast<TarnwickSignalObject*>(object)->declaredSignal;
  // A signal without a declaration, or an owner that is no class, has nothing to note.
  if (!declaration || !PyType_Check(owner)) {
    Py_RETURN_NONE;
  }
  // The class being made has no class info yet: its bases made by the registry tell.
  PyObject* bases = reinterpret_cast<PyTypeObject*>(owner)->tp_mro;
  // The method resolution order includes indirect bases, so a QObject class further up is found as
  // well. It begins with the owner itself.
  for (Py_ssize_t i = 0; bases && i < PyTuple_GET_SIZE(bases); i++) {
    PyObject* base = PyTuple_GET_ITEM(bases, i);
    TarnwickClassInfo* info =
      TarnwickClassWrapper_Check(base) ? reinterpret_cast<TarnwickClassWrapper*>(base)->wrappedClass : nullptr;
    if (info && info->isQObject()) {
      // One declaration may be assigned in several classes, and the last call decides: a QObject
      // class removes the note left by an earlier plain one.
      declaration->notQObjectOwner.clear();
      Py_RETURN_NONE;
    }
  }
  declaration->notQObjectOwner = reinterpret_cast<PyTypeObject*>(owner)->tp_name;
  Py_RETURN_NONE;
}

// METH_VARARGS entries receive no keyword arguments, and the null row ends the table.
PyMethodDef signalMethods[] = {
  {"parameterTypes", TarnwickMemberFunction_parameterTypes, METH_NOARGS,
   "Returns a tuple of tuples of the C++ parameter types for all overloads of the signal"},
  {"parameterNames", TarnwickMemberFunction_parameterNames, METH_NOARGS,
   "Returns a tuple of tuples of the C++ parameter type names (if available), for all overloads of the signal"},
  {"typeName", TarnwickMemberFunction_typeName, METH_NOARGS,
   "Returns a tuple of the C++ return value types of each signal overload"},
  {"connect", signalConnect, METH_VARARGS, "Connects the signal to the Python callable"},
  {"disconnect", signalDisconnect, METH_VARARGS,
   "Disconnects the signal from the given Python callable or disconnects all if no argument is passed."},
  {"emit", signalEmit, METH_VARARGS, "Emits the signal with given arguments"},
  {"__set_name__", signalSetName, METH_VARARGS, "Notes the class whose body declares the signal"},
  {nullptr, nullptr, 0, nullptr}};

// T_OBJECT reads a null moduleObject as None. The flags of 0 leave the attribute writable from
// Python.
PyMemberDef signalMembers[] = {
  {"__module__", T_OBJECT, offsetof(TarnwickSignalObject, moduleObject), 0, nullptr},
  {nullptr, 0, 0, 0, nullptr}};

// The null setters make these attributes read-only.
PyGetSetDef signalGetSet[] = {{"__doc__", signalDocGetter, nullptr, nullptr, nullptr},
                              {"__name__", signalNameGetter, nullptr, nullptr, nullptr},
                              {"__self__", signalSelfGetter, nullptr, nullptr, nullptr},
                              {nullptr, nullptr, nullptr, nullptr, nullptr}};

}  // namespace

// Filled in by a lambda that runs when the variable is initialised. Py_TPFLAGS_HAVE_GC has to go
// together with PyObject_GC_New, tp_traverse and the untracking in signalDealloc; changing one of
// them alone would break collection.
PyTypeObject TarnwickSignalFunction_Type = [] {
  PyTypeObject type = TarnwickTypeRecord::start("QtCore.Signal", sizeof(TarnwickSignalObject),
                                                Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC, "Signal(*types) -> Signal\n");
  type.tp_dealloc = signalDealloc;
  type.tp_repr = signalRepr;
  type.tp_hash = signalHash;
  type.tp_call = signalCall;
  type.tp_getattro = PyObject_GenericGetAttr;
  type.tp_traverse = signalTraverse;
  type.tp_richcompare = signalRichCompare;
  type.tp_as_mapping = &signalMapping;
  type.tp_methods = signalMethods;
  type.tp_members = signalMembers;
  type.tp_getset = signalGetSet;
  // These two serve Signal(...) in Python code; TarnwickSignalFunction_New uses neither, so its
  // objects carry no declaration.
  type.tp_init = signalInit;
  type.tp_new = signalNew;
  return type;
}();

// Makes the signal object for a chain. self and module may be null; both are counted here and
// released in signalDealloc. The chain is only pointed to, so it must outlive the object.
PyObject* TarnwickSignalFunction_New(TarnwickSlotInfo* chain, PyObject* self, PyObject* module)
{
  TarnwickSignalObject* object = allocateSignalObject();
  if (!object) {
    return nullptr;
  }
  object->slotChain = chain;
  Py_XINCREF(self);
  object->selfObject = self;
  Py_XINCREF(module);
  object->moduleObject = module;
  // Tracking comes last, once the fields are set, so that the collector meets a complete object.
  PyObject_GC_Track(object);
  return reinterpret_cast<PyObject*>(object);
}
