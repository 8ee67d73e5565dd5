// Introspection for completion and help features: member lists by kind, call signatures,
// objects found by dotted type name and the C++ return types of wrapped methods.
// None of these raises: a failed lookup gives an empty result.
#include "Tarnwick.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConversion.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickPrivate.h"
#include "TarnwickSignal.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"

namespace {

// A new reference to the member of object named name: its item when object is a
// dictionary, else its attribute. Null (with no error left) when there is none.
PyObject* memberOf(PyObject* object, PyObject* name)
{
  PyObject* member = nullptr;
  if (PyDict_Check(object)) {
    member = PyDict_GetItemWithError(object, name);
    // The dictionary lends its item while PyObject_GetAttr gives a new reference. Taking one here
    // lets callers release the result the same way in both cases; a missing key leaves null, which
    // Py_XINCREF accepts.
    Py_XINCREF(member);
  } else {
    member = PyObject_GetAttr(object, name);
  }
  if (!member) {
    PyErr_Clear();
  }
  return member;
}

PyObject* memberOf(PyObject* object, const QString& name)
{
  PyObject* key = PyUnicode_FromString(name.toUtf8().constData());
  if (!key) {
    PyErr_Clear();
    return nullptr;
  }
  PyObject* member = memberOf(object, key);
  Py_DECREF(key);
  return member;
}

// Gives an empty string for null and for any object that is not a str, so callers can pass the
// result of a failed lookup without testing it.
QString strOf(PyObject* object)
{
  if (!object || !PyUnicode_Check(object)) {
    return QString();
  }
  const char* text = PyUnicode_AsUTF8(object);
  // A str with lone surrogates has no UTF-8 form; the error is dropped and the text counts as
  // empty.
  if (!text) {
    PyErr_Clear();
    return QString();
  }
  return QString::fromUtf8(text);
}

// The str attribute name of object, or an empty string.
QString stringAttribute(PyObject* object, const char* name)
{
  PyObject* value = PyObject_GetAttrString(object, name);
  if (!value) {
    PyErr_Clear();
    return QString();
  }
  // The text is copied into the QString before the release below, because the UTF-8 buffer belongs
  // to the Python object.
  const QString text = strOf(value);
  Py_DECREF(value);
  return text;
}

bool isClass(PyObject* object)
{
  // Tests the type of the object for being a subclass of type, so classes with a metaclass of
  // their own count as well.
  return PyType_HasFeature(Py_TYPE(object), Py_TPFLAGS_TYPE_SUBCLASS);
}

// Whether a member of the given kind is listed (kinds TypeObjects to AllMembers).
bool passesKindTest(PyObject* member, Tarnwick::ObjectType kind)
{
  PyTypeObject* type = Py_TYPE(member);
  // These are exact type comparisons. An instance whose class defines __call__ is therefore not
  // listed under Callables but under DataAttributes.
  const bool callableType = type == &TarnwickSlotFunction_Type || type == &PyMethod_Type ||
                            type == &PyCFunction_Type || type == &PyFunction_Type;
  switch (kind) {
  case Tarnwick::TypeObjects:
    return isClass(member);
  case Tarnwick::Callables:
    return callableType;
  case Tarnwick::DataAttributes:
    return !callableType && type != &PyType_Type && type != &PyModule_Type;
  case Tarnwick::Modules:
    return type == &PyModule_Type;
  case Tarnwick::AllMembers:
    return true;
  default:
    return false;
  }
}

// The printable signature of a Python function: name(parameters).
QString functionSignature(PyObject* object, PyObject* function, bool plainFunction)
{
  QString name = stringAttribute(function, "__name__");
  // A constructor is shown under the name of its class: __init__(self, a, b=2) of Point becomes
  // Point(a, b=2).
  if (!plainFunction && name == QLatin1String("__init__")) {
    name = stringAttribute(object, "__name__");
  }
  auto* code = reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(function));
  // This is a new reference. The names read from the tuple below are borrowed from it, so it is
  // released after the last of them is used.
  PyObject* varNames = PyCode_GetVarnames(code);
  if (!varNames) {
    PyErr_Clear();
    return QString();
  }
  PyObject* defaults = PyFunction_GET_DEFAULTS(function);
  const int defaultCount = defaults && PyTuple_Check(defaults) ? int(PyTuple_GET_SIZE(defaults)) : 0;
  const int argCount = code->co_argcount;
  const Py_ssize_t nameCount = PyTuple_GET_SIZE(varNames);

  QStringList parameters;
  for (int i = 0; i < argCount && i < nameCount; i++) {
    const QString parameter = strOf(PyTuple_GET_ITEM(varNames, i));
    // The caller does not pass self to a bound method or a constructor. A plain function keeps a
    // first parameter of that name, since there it is an ordinary argument.
    if (i == 0 && !plainFunction && parameter == QLatin1String("self")) {
      continue;
    }
    // Defaults belong to the last parameters. For f(a, b, c=1) there are 3 arguments and 1
    // default: b gives 1 - 2 = -1, so it has none, and c gives 2 - 2 = 0, the first default.
    const int defaultIndex = i - (argCount - defaultCount);
    if (defaultIndex >= 0) {
      const QString value = TarnwickConv::PyObjGetRepresentation(PyTuple_GET_ITEM(defaults, defaultIndex));
      parameters << parameter + QLatin1Char('=') + value;
    } else {
      parameters << parameter;
    }
  }
  // *args and **kwargs follow the positional and the keyword-only parameters.
  int index = argCount + code->co_kwonlyargcount;
  // For f(a, *args, k, **kw) the names are a, k, args, kw, so index starts at 1 + 1 = 2, which is
  // args. It moves on only when *args exists; without it, **kw is at that first place.
  if ((code->co_flags & CO_VARARGS) && index < nameCount) {
    parameters << QLatin1Char('*') + strOf(PyTuple_GET_ITEM(varNames, index));
    index++;
  }
  if ((code->co_flags & CO_VARKEYWORDS) && index < nameCount) {
    parameters << QStringLiteral("**") + strOf(PyTuple_GET_ITEM(varNames, index));
  }
  Py_DECREF(varNames);
  return name + QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The signature of a class whose __init__ is not Python code (a slot wrapper, for example),
// taken from its doc string.
QString builtinClassSignature(PyObject* cls, PyObject* init)
{
  // Accepts an __init__ that is a descriptor with __get__ but no __set__ and is not Python code.
  // For others the empty result makes introspectObject try the first line of the doc string.
  if (!PyObject_HasAttrString(init, "__get__") || PyObject_HasAttrString(init, "__set__") || PyMethod_Check(init) ||
      PyFunction_Check(init)) {
    return QString();
  }
  PyObject* docObject = PyObject_GetAttrString(cls, "__doc__");
  if (!docObject) {
    PyErr_Clear();
  }
  const QString doc = strOf(docObject);
  Py_XDECREF(docObject);
  const QString name = stringAttribute(cls, "__name__");
  // Many built-in classes open their doc string with the call itself, such as "name(x, y)". That
  // doc string is returned whole; otherwise "name(...)" stands in and the doc string follows after
  // a blank line.
  if (doc.startsWith(name + QLatin1Char('('))) {
    return doc;
  }
  QString result = name + QStringLiteral("(...)");
  if (!doc.isEmpty()) {
    result += QStringLiteral("\n\n") + doc;
  }
  return result;
}

}  // namespace

// Finds the Python function behind the object and has functionSignature print it: __init__ for a
// class, the wrapped function for a bound method. Other objects, built-in functions among them,
// give an empty string, which introspectObject takes as a sign to look at the doc string.
QString TarnwickPrivate::getSignature(PyObject* object)
{
  if (!object) {
    return QString();
  }
  if (isClass(object)) {
    PyObject* init = PyObject_GetAttrString(object, "__init__");
    if (!init) {
      PyErr_Clear();
      return QString();
    }
    // Borrowed from init, which is why init is released only after the signature has been built.
    PyObject* function = nullptr;
    if (PyFunction_Check(init)) {
      function = init;
    } else if (PyMethod_Check(init) && PyFunction_Check(PyMethod_GET_FUNCTION(init))) {
      function = PyMethod_GET_FUNCTION(init);
    }
    const QString result = function ? functionSignature(object, function, false) : builtinClassSignature(object, init);
    Py_DECREF(init);
    return result;
  }
  if (Py_TYPE(object) == &PyFunction_Type) {
    return functionSignature(object, object, true);
  }
  if (Py_TYPE(object) == &PyMethod_Type && PyFunction_Check(PyMethod_GET_FUNCTION(object))) {
    return functionSignature(object, PyMethod_GET_FUNCTION(object), false);
  }
  return QString();
}

QStringList Tarnwick::introspection(PyObject* module, const QString& objectName, ObjectType kind)
{
  // An empty name stands for the module itself, so its own members can be listed.
  TarnwickObjectPtr object = objectName.isEmpty() ? TarnwickObjectPtr(module) : lookupObject(module, objectName);
  if (!object && kind == CallSignatures) {
    // A built-in function such as len is found in the module's builtins dictionary.
    TarnwickObjectPtr builtins = lookupObject(module, QStringLiteral("__builtins__"));
    // CPython lets __builtins__ be either the module or its dictionary; the item lookup below
    // needs the dictionary.
    if (builtins && PyDict_Check(builtins)) {
      object = PyDict_GetItemString(builtins, objectName.toUtf8().constData());
    }
  }
  QStringList result;
  if (object) {
    result = introspectObject(object, kind);
  }
  PyErr_Clear();
  return result;
}

// Works in two ways: CallSignatures describes the object itself, and the other kinds list the
// names of its members that pass passesKindTest. Null gives an empty list.
QStringList Tarnwick::introspectObject(PyObject* object, ObjectType kind)
{
  QStringList result;
  if (!object) {
    return result;
  }
  if (kind == CallSignatures) {
    PyTypeObject* type = Py_TYPE(object);
    if (type == &TarnwickSlotFunction_Type || type == &TarnwickSignalFunction_Type) {
      // Signal objects share the slot object's first fields; a declaration has no chain.
      TarnwickSlotInfo* chain = reinterpret_cast<TarnwickSlotObject*>(object)->slotChain;
      if (chain) {
        result = chain->overloads(false);
      }
    } else if (type == &TarnwickClassWrapper_Type) {
      TarnwickClassInfo* info = reinterpret_cast<TarnwickClassWrapper*>(object)->classInfo();
      if (info && info->constructors()) {
        result = info->constructors()->overloads(true);
      }
    } else {
      const QString signature = _p->getSignature(object);
      if (!signature.isEmpty()) {
        result << signature;
      } else {
        PyObject* docObject = PyObject_GetAttrString(object, "__doc__");
        if (!docObject) {
          PyErr_Clear();
        }
        const QString doc = strOf(docObject);
        Py_XDECREF(docObject);
        // The first line counts as a signature if it has a parenthesis: "scale(x, y) -> float" is
        // listed, while "Scales a value." gives nothing.
        const QString firstLine = doc.section(QLatin1Char('\n'), 0, 0);
        if (firstLine.contains(QLatin1Char('('))) {
          result << firstLine;
        }
      }
    }
    PyErr_Clear();
    return result;
  }

  TarnwickObjectPtr names;
  if (PyDict_Check(object)) {
    // The keys come as a separate list, so code run while members are read can change the
    // dictionary without disturbing the loop.
    names.setNewRef(PyDict_Keys(object));
  } else {
    names.setNewRef(PyObject_Dir(object));
  }
  if (!names || !PyList_Check(names)) {
    PyErr_Clear();
    return result;
  }
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(names.object()); i++) {
    PyObject* name = PyList_GET_ITEM(names.object(), i);
    // Dictionary keys need not be strings, and such keys cannot be member names.
    if (!PyUnicode_Check(name)) {
      continue;
    }
    const QString text = strOf(name);
    PyObject* member = memberOf(object, name);
    // dir() can name attributes that cannot be read, for example when a property raises; these are
    // left out and the listing goes on.
    if (!member) {
      continue;
    }
    // Names starting with "__tmp" stay hidden for each kind, AllMembers included.
    if (!text.startsWith(QLatin1String("__tmp"))) {
      // The range test relies on the order of the enumerators: the listing kinds have to stay
      // between TypeObjects and AllMembers.
      if (kind < TypeObjects || kind > AllMembers) {
        TarnwickDiagnostics::line("Tarnwick: introspection: unknown case", "Tarnwick", 1283);
      } else if (passesKindTest(member, kind)) {
        result << text;
      }
    }
    Py_DECREF(member);
  }
  PyErr_Clear();
  return result;
}

// Splits at the last dot, so "a.b.C" is attribute C of module "a.b". The module is looked up in
// sys.modules and is not imported. A module name not found there, such as the empty one of "int",
// sends the lookup to builtins. The caller owns the returned reference.
PyObject* Tarnwick::getObjectByType(const QString& typeName)
{
  QStringList parts = typeName.split(QLatin1Char('.'));
  // Splitting gives at least one part even for an empty name, so takeLast() has something to take.
  const QString attributeName = parts.takeLast();
  const QString moduleName = parts.join(QLatin1Char('.'));
  PyObject* modules = PyImport_GetModuleDict();
  PyObject* result = nullptr;
  if (PyObject* module = PyDict_GetItemString(modules, moduleName.toUtf8().constData())) {
    result = PyObject_GetAttrString(module, attributeName.toUtf8().constData());
  } else if (PyObject* builtins = PyDict_GetItemString(modules, "builtins")) {
    result = PyObject_GetAttrString(builtins, attributeName.toUtf8().constData());
  }
  PyErr_Clear();
  return result;
}

QStringList Tarnwick::introspectType(const QString& typeName, ObjectType kind)
{
  TarnwickObjectPtr object;
  object.setNewRef(getObjectByType(typeName));
  if (!object) {
    // One level below a module-level object: a nested class, an enum, a method.
    QStringList parts = typeName.split(QLatin1Char('.'));
    // For "pkg.Outer.Inner" the first lookup wants a module "pkg.Outer". This step finds Outer in
    // pkg and then reads Inner from it. A name without a dot has no owner to try.
    if (parts.size() >= 2) {
      const QString memberName = parts.takeLast();
      TarnwickObjectPtr owner;
      owner.setNewRef(getObjectByType(parts.join(QLatin1Char('.'))));
      if (owner) {
        object.setNewRef(PyObject_GetAttrString(owner, memberName.toUtf8().constData()));
      }
    }
  }
  QStringList result;
  if (object) {
    result = introspectObject(object, kind);
  }
  PyErr_Clear();
  return result;
}

// Context is the full dotted name of the member. It is the answer when the member is a class,
// since calling a class gives an instance of it.
QString Tarnwick::getReturnTypeOfWrappedMethodHelper(const TarnwickObjectPtr& object, const QString& methodName,
                                                     const QString& context)
{
  if (!object) {
    return QString();
  }
  TarnwickObjectPtr member;
  member.setNewRef(memberOf(object.object(), methodName));
  if (!member) {
    return QString();
  }
  if (isClass(member)) {
    return context;
  }
  if (Py_TYPE(member.object()) != &TarnwickSlotFunction_Type) {
    return QString();
  }
  // The cast relies on the exact type test above. The return type is read from the first overload
  // of the chain.
  TarnwickSlotInfo* chain = reinterpret_cast<TarnwickSlotObject*>(member.object())->slotChain;
  // Entry 0 of the parameter list describes the return value, so a list without entries has no
  // type to report.
  if (!chain || chain->parameterCount() < 1) {
    return QString();
  }
  const QByteArray typeName = chain->parameterInfos().at(0).plainTypeName;
  // A template type such as QList<int> names no single class to complete on, so nothing is
  // returned.
  if (typeName.contains('<')) {
    return QString();
  }
  TarnwickClassInfo* info = _p->_knownClassInfos.value(typeName);
  // A type with a Python class is given with its module, in the form getObjectByType can look up
  // again; other types keep their bare C++ name.
  if (info && info->classWrapper()) {
    const QString module = stringAttribute(info->classWrapper(), "__module__");
    return module + QLatin1Char('.') + QString::fromLatin1(typeName);
  }
  return QString::fromLatin1(typeName);
}

// For "win.button.text" the owner "win.button" is looked up from the module. If it is not found
// there, the same text is tried as a type name, which covers classes the module does not hold.
QString Tarnwick::getReturnTypeOfWrappedMethod(PyObject* module, const QString& dottedName)
{
  QStringList parts = dottedName.split(QLatin1Char('.'));
  const QString methodName = parts.takeLast();
  const QString ownerName = parts.join(QLatin1Char('.'));
  TarnwickObjectPtr owner = lookupObject(module, ownerName);
  if (owner) {
    return getReturnTypeOfWrappedMethodHelper(owner, methodName, dottedName);
  }
  return getReturnTypeOfWrappedMethod(ownerName, methodName);
}

QString Tarnwick::getReturnTypeOfWrappedMethod(const QString& typeName, const QString& methodName)
{
  TarnwickObjectPtr object;
  object.setNewRef(getObjectByType(typeName));
  if (!object) {
    return QString();
  }
  return getReturnTypeOfWrappedMethodHelper(object, methodName, typeName + QLatin1Char('.') + methodName);
}
