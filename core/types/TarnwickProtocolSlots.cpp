// Python operators of wrapped classes: each protocol flag installs a type slot that
// forwards the operation to the class's wrapper slot of the special-method name
// ("__add__", "__getitem__", ...).
#include "TarnwickClassWrapper.h"

#include "TarnwickClassInfo.h"
#include "TarnwickConversion.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickProtocolFlags.h"
#include "TarnwickSlot.h"

namespace {

// The wrapper slot of that name on the wrapper's class, or null.
TarnwickSlotInfo* operatorMember(TarnwickInstanceWrapper* self, const QByteArray& name)
{
  // A wrapper without class info gives null, which the callers handle like a missing member.
  TarnwickClassInfo* info = self->classInfo();
  if (!info) {
    return nullptr;
  }
  const TarnwickMemberInfo member = info->member(name.constData());
  // member.slot is read only when the kind says method; a name that resolves to another kind of
  // member counts as absent.
  return member.kind == TarnwickMemberInfo::MethodMember ? member.slot : nullptr;
}

// Last step shared by the operators. args stays owned by the caller and is null for a call without
// operands, as the unary operators, len() and the truth test make it. The result is a new
// reference, or null on failure.
PyObject* callOperatorSlot(TarnwickInstanceWrapper* self, TarnwickSlotInfo* slot, PyObject* args)
{
  // Tested before liveObject() is passed on, so that a value whose watched object is gone raises
  // instead of running its member.
  if (TarnwickInstanceWrapper_watchedObjectGone(self)) {
    return TarnwickInstanceWrapper_raiseWatchedObjectGone(self);
  }
  return TarnwickSlotFunction_CallImpl(self->classInfo(), self->liveObject(), slot, args, nullptr,
                                       self->plainObject);
}

PyObject* callWithOne(TarnwickInstanceWrapper* self, TarnwickSlotInfo* slot, PyObject* argument)
{
  PyObject* args = PyTuple_Pack(1, argument);
  if (!args) {
    return nullptr;
  }
  PyObject* result = callOperatorSlot(self, slot, args);
  // PyTuple_Pack took its own reference to the argument, so releasing the tuple leaves the
  // caller's reference as it was, whether or not the call succeeded.
  Py_DECREF(args);
  return result;
}

// The name selects the member to call; the symbol appears only in the error text, as in "bad
// operand type for unary ~".
PyObject* unaryOperation(PyObject* self, const QByteArray& name, const char* symbol)
{
  TarnwickSlotInfo* slot = operatorMember(TarnwickInstanceWrapper_Cast(self), name);
  if (!slot) {
    PyErr_Format(PyExc_TypeError, "bad operand type for unary %s: '%s'", symbol, Py_TYPE(self)->tp_name);
    return nullptr;
  }
  return callOperatorSlot(TarnwickInstanceWrapper_Cast(self), slot, nullptr);
}

}  // namespace

// Operands arrive in source order, so self is the left one. The outcome is a new reference,
// NotImplemented when the member is missing, or null with an exception set. An empty fallbackName
// means there is no second attempt.
PyObject* TarnwickClassWrapper_callOperator(PyObject* self, PyObject* other, const QByteArray& memberName,
                                           const QByteArray& fallbackName)
{
  // For 3 + w the interpreter can arrive here with self = 3 and other = w; without this test the
  // cast below would read an int as a wrapper.
  if (!TarnwickInstanceWrapper_Check(self)) {
    // The wrapper is the right operand and the left operand's own slot declined.
    PyErr_SetString(PyExc_ArithmeticError, ("Unsupported operation " + memberName + "(" + Py_TYPE(self)->tp_name +
                                            ", " + Py_TYPE(other)->tp_name + ")")
                                             .constData());
    return nullptr;
  }
  // A missing in-place member does not reach the fallback below: for w += x, NotImplemented makes
  // the interpreter go on to the plain number slot by itself.
  TarnwickSlotInfo* slot = operatorMember(TarnwickInstanceWrapper_Cast(self), memberName);
  if (!slot) {
    // The class claims an operator its wrapper lacks: the interpreter reports the operands.
    Py_RETURN_NOTIMPLEMENTED;
  }
  PyObject* result = callWithOne(TarnwickInstanceWrapper_Cast(self), slot, other);
  if (!result && !fallbackName.isEmpty()) {
    // The in-place member refused: the plain operator gets its own chance.
    PyErr_Clear();
    // The empty fallback limits this to one further step: w += x runs "__iadd__", then "__add__",
    // and an error of the second stays set. On success the new result is what w gets bound to.
    return TarnwickClassWrapper_callOperator(self, other, fallbackName, QByteArray());
  }
  return result;
}

namespace {

// The name is a function-local static, built at the first call and reused afterwards. The
// generated signature also fits mp_subscript, so getItemSlot comes from here too, with the key as
// other.
#define TARNWICK_BINARY_SLOT(function, member)                                        \
  PyObject* function(PyObject* self, PyObject* other)                                 \
  {                                                                                   \
    static const QByteArray name(member);                                             \
    return TarnwickClassWrapper_callOperator(self, other, name, QByteArray());        \
  }

// Passes two names: the member to try first and the plain operator to use if that call fails.
#define TARNWICK_INPLACE_SLOT(function, member, fallback)                             \
  PyObject* function(PyObject* self, PyObject* other)                                 \
  {                                                                                   \
    static const QByteArray name(member);                                             \
    static const QByteArray fallbackName(fallback);                                   \
    return TarnwickClassWrapper_callOperator(self, other, name, fallbackName);        \
  }

// divideSlot serves the "/" operator but looks for "__div__", and its in-place partner for
// "__idiv__", so a wrapper has to offer division under those names.
TARNWICK_BINARY_SLOT(addSlot, "__add__")
TARNWICK_BINARY_SLOT(subtractSlot, "__sub__")
TARNWICK_BINARY_SLOT(divideSlot, "__div__")
TARNWICK_BINARY_SLOT(remainderSlot, "__mod__")
TARNWICK_BINARY_SLOT(andSlot, "__and__")
TARNWICK_BINARY_SLOT(orSlot, "__or__")
TARNWICK_BINARY_SLOT(xorSlot, "__xor__")
TARNWICK_BINARY_SLOT(shiftLeftSlot, "__lshift__")
TARNWICK_BINARY_SLOT(shiftRightSlot, "__rshift__")
TARNWICK_BINARY_SLOT(getItemSlot, "__getitem__")
TARNWICK_INPLACE_SLOT(inPlaceAddSlot, "__iadd__", "__add__")
TARNWICK_INPLACE_SLOT(inPlaceSubtractSlot, "__isub__", "__sub__")
TARNWICK_INPLACE_SLOT(inPlaceMultiplySlot, "__imul__", "__mul__")
TARNWICK_INPLACE_SLOT(inPlaceDivideSlot, "__idiv__", "__div__")
TARNWICK_INPLACE_SLOT(inPlaceRemainderSlot, "__imod__", "__mod__")
TARNWICK_INPLACE_SLOT(inPlaceAndSlot, "__iand__", "__and__")
TARNWICK_INPLACE_SLOT(inPlaceOrSlot, "__ior__", "__or__")
TARNWICK_INPLACE_SLOT(inPlaceXorSlot, "__ixor__", "__xor__")
TARNWICK_INPLACE_SLOT(inPlaceShiftLeftSlot, "__ilshift__", "__lshift__")
TARNWICK_INPLACE_SLOT(inPlaceShiftRightSlot, "__irshift__", "__rshift__")

#undef TARNWICK_BINARY_SLOT
#undef TARNWICK_INPLACE_SLOT

PyObject* multiplySlot(PyObject* a, PyObject* b)
{
  // 3 * w is computed as w's "__mul__" with 3.
  if (!TarnwickInstanceWrapper_Check(a)) {
    // With two wrappers nothing is swapped, and the member of the left one is called.
    std::swap(a, b);
  }
  static const QByteArray name("__mul__");
  TarnwickSlotInfo* slot = TarnwickInstanceWrapper_Check(a) ? operatorMember(TarnwickInstanceWrapper_Cast(a), name) : nullptr;
  if (!slot) {
    // Unlike the ArithmeticError of TarnwickClassWrapper_callOperator, this lets the interpreter
    // try the other operand's type or raise its own TypeError.
    Py_RETURN_NOTIMPLEMENTED;
  }
  return callWithOne(TarnwickInstanceWrapper_Cast(a), slot, b);
}

// +w shares the member name of the binary operator; the missing argument is what tells the two
// calls apart.
PyObject* positiveSlot(PyObject* self)
{
  static const QByteArray name("__add__");
  return unaryOperation(self, name, "+");
}

// -w likewise calls "__sub__" without an operand.
PyObject* negativeSlot(PyObject* self)
{
  static const QByteArray name("__sub__");
  return unaryOperation(self, name, "-");
}

PyObject* invertSlot(PyObject* self)
{
  static const QByteArray name("__invert__");
  return unaryOperation(self, name, "~");
}

Py_ssize_t lengthSlot(PyObject* self)
{
  TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(self);
  // Checked before the lookup, so a destroyed object gives a ValueError here, where truthSlot
  // answers false.
  if (!wrapper->holdsObject()) {
    PyErr_Format(PyExc_ValueError, "Trying to call '__len__' on a destroyed %s object", Py_TYPE(self)->tp_name);
    return -1;
  }
  static const QByteArray name("__len__");
  TarnwickSlotInfo* slot = operatorMember(wrapper, name);
  if (!slot) {
    PyErr_Format(PyExc_TypeError, "object of type '%s' has no len()", Py_TYPE(self)->tp_name);
    return -1;
  }
  PyObject* result = callOperatorSlot(wrapper, slot, nullptr);
  if (!result) {
    return -1;
  }
  bool ok = false;
  const qint64 length = TarnwickConv::PyObjGetLongLong(result, false, ok);
  Py_DECREF(result);
  // A negative number must not be passed on: the interpreter takes -1 from this slot as a sign
  // that an exception is set. A result of -1 therefore becomes a TypeError.
  if (!ok || length < 0) {
    PyErr_Format(PyExc_TypeError, "__len__ of '%s' did not return a length", Py_TYPE(self)->tp_name);
    return -1;
  }
  return Py_ssize_t(length);
}

// Serves both w[key] = value and del w[key]; the interpreter passes a null value for the deletion.
int setItemSlot(PyObject* self, PyObject* key, PyObject* value)
{
  static const QByteArray setName("__setitem__");
  static const QByteArray deleteName("__delitem__");
  const QByteArray& name = value ? setName : deleteName;
  TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(self);
  TarnwickSlotInfo* slot = operatorMember(wrapper, name);
  if (!slot) {
    TarnwickClassInfo* info = wrapper->classInfo();
    const QString message = QStringLiteral("No method '%1' on class '%2'")
                              .arg(QString::fromLatin1(name), QString::fromUtf8(info ? info->className() : ""));
    PyErr_SetString(PyExc_AttributeError, message.toUtf8().constData());
    return -1;
  }
  PyObject* args = value ? PyTuple_Pack(2, key, value) : PyTuple_Pack(1, key);
  // If packing failed the call is skipped, because null args would mean a call without arguments.
  PyObject* result = args ? callOperatorSlot(wrapper, slot, args) : nullptr;
  Py_XDECREF(args);
  Py_XDECREF(result);
  // Success is read from the error indicator, since the member's result has no use in an
  // assignment and is already released.
  return PyErr_Occurred() ? -1 : 0;
}

int truthSlot(PyObject* self)
{
  TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(self);
  // Like a destroyed object, a value whose watched object died is false.
  if (!wrapper->holdsObject() || TarnwickInstanceWrapper_watchedObjectGone(wrapper)) {
    return 0;
  }
  static const QByteArray name("__nonzero__");
  TarnwickSlotInfo* slot = operatorMember(wrapper, name);
  if (!slot) {
    // Without the member an existing object is true, as Python objects are by default.
    return 1;
  }
  PyObject* result = callOperatorSlot(wrapper, slot, nullptr);
  if (!result) {
    // A raising "__nonzero__" fails the truth test instead of counting as true.
    return -1;
  }
  // Identity with the False singleton decides, so a bool result False gives 0 and True gives 1.
  const bool isFalse = result == Py_False;
  Py_DECREF(result);
  return isFalse ? 0 : 1;
}

}  // namespace

// Fills the type's own method tables. A slot whose flag is absent keeps the value it had.
void TarnwickClassWrapper_installProtocolSlots(PyHeapTypeObject* type, int protocolFlags)
{
  // References, because the assignments below have to change the type and not a copy of its
  // tables.
  PyNumberMethods& number = type->as_number;
  PyMappingMethods& mapping = type->as_mapping;
  const unsigned flags = unsigned(protocolFlags);
  auto has = [flags](int flag) { return (flags & unsigned(flag)) != 0; };

  // Unary plus comes with addition, since positiveSlot uses the same member; subtraction brings
  // unary minus in the same way.
  if (has(ProtocolAdd)) {
    number.nb_add = addSlot;
    number.nb_positive = positiveSlot;
  }
  if (has(ProtocolSubtract)) {
    number.nb_subtract = subtractSlot;
    number.nb_negative = negativeSlot;
  }
  if (has(ProtocolMultiply)) {
    number.nb_multiply = multiplySlot;
  }
  if (has(ProtocolDivide)) {
    number.nb_true_divide = divideSlot;
  }
  if (has(ProtocolRemainder)) {
    number.nb_remainder = remainderSlot;
  }
  if (has(ProtocolAnd)) {
    number.nb_and = andSlot;
  }
  if (has(ProtocolOr)) {
    number.nb_or = orSlot;
  }
  if (has(ProtocolXor)) {
    number.nb_xor = xorSlot;
  }
  if (has(ProtocolShiftLeft)) {
    number.nb_lshift = shiftLeftSlot;
  }
  if (has(ProtocolShiftRight)) {
    number.nb_rshift = shiftRightSlot;
  }
  // In-place flags are independent of the plain ones. The fallback inside the slot goes by member
  // name, so it works even when the plain flag is absent.
  if (has(ProtocolInPlaceAdd)) {
    number.nb_inplace_add = inPlaceAddSlot;
  }
  if (has(ProtocolInPlaceSubtract)) {
    number.nb_inplace_subtract = inPlaceSubtractSlot;
  }
  if (has(ProtocolInPlaceMultiply)) {
    number.nb_inplace_multiply = inPlaceMultiplySlot;
  }
  if (has(ProtocolInPlaceDivide)) {
    number.nb_inplace_true_divide = inPlaceDivideSlot;
  }
  if (has(ProtocolInPlaceRemainder)) {
    number.nb_inplace_remainder = inPlaceRemainderSlot;
  }
  if (has(ProtocolInPlaceAnd)) {
    number.nb_inplace_and = inPlaceAndSlot;
  }
  if (has(ProtocolInPlaceOr)) {
    number.nb_inplace_or = inPlaceOrSlot;
  }
  if (has(ProtocolInPlaceXor)) {
    number.nb_inplace_xor = inPlaceXorSlot;
  }
  if (has(ProtocolInPlaceShiftLeft)) {
    number.nb_inplace_lshift = inPlaceShiftLeftSlot;
  }
  if (has(ProtocolInPlaceShiftRight)) {
    number.nb_inplace_rshift = inPlaceShiftRightSlot;
  }
  // The length flag alone installs nothing: it needs item reading or item writing beside it.
  if (has(ProtocolLength) && (has(ProtocolSetItem) || has(ProtocolGetItem))) {
    mapping.mp_length = lengthSlot;
  }
  // This flag also enables del w[key], which then depends on a "__delitem__" member.
  if (has(ProtocolSetItem)) {
    mapping.mp_ass_subscript = setItemSlot;
  }
  // Only the mapping table is filled, so the key arrives unchanged: w[-1] passes -1, without the
  // length being added first.
  if (has(ProtocolGetItem)) {
    mapping.mp_subscript = getItemSlot;
  }
  if (has(ProtocolInvert)) {
    number.nb_invert = invertSlot;
  }
  // With nb_bool empty the interpreter falls back on mp_length, where a length of 0 is false, and
  // otherwise takes the object as true.
  if (has(ProtocolTruthValue)) {
    number.nb_bool = truthSlot;
  }
}
