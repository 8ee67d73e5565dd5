"""The C++ text of a wrapper slot: its result type, its parameters and its body, printed
from the slot model the rules made (bound.Slot)."""
from collections import namedtuple

from . import typespell
from . import checktext
from .bound import NEGATED_TESTS, Handling, SlotKind

OWNERSHIP_MARKERS = {"cpp": "TarnwickPassOwnershipToCPP", "python": "TarnwickPassOwnershipToPython",
                     "this": "TarnwickNewOwnerOfThis"}
# Markers of what the runtime does with a pointer argument; C++ sees the type they wrap.
NOT_NULL_MARKER = "TarnwickNotNull"
KEEP_ALIVE_MARKER = "TarnwickKeepAlive"
# A setter's argument, held until the setter is given another; an argument a removal lets go.
KEEP_WHILE_SET_MARKER = "TarnwickKeepWhileSet"
RELEASE_KEPT_MARKER = "TarnwickReleaseKept"
# A kept argument or a part whose deletion the object never notices: Python may not delete it
# meanwhile; a part whose deletion the object notices only as its parent, which it keeps.
UNWATCHED_MARKER = "TarnwickUnwatched"
# The result points into the object called: its wrapper depends on the object's.
PART_OF_THIS_MARKER = "TarnwickPartOfThis"
STRICT_MARKER = "TarnwickStrict"
# The call waits for another thread that may run Python: it gives the interpreter lock up.
WAITS_FOR_THREADS_MARKER = "TarnwickWaitsForThreads"
# A value result needs the object called, an object made needs an argument (rules/sources.py).
NEEDS_THIS_MARKER = "TarnwickNeedsThis"
NEEDED_BY_THIS_MARKER = "TarnwickNeededByThis"
# The paint device a painter begins on (rules/painters.py).
PAINTS_ON_MARKER = "TarnwickPaintsOn"

# A parameter as declared: unnamed ones are named only where the slot is defined.
Declared = namedtuple("Declared", "type name default unnamed")

# Slots whose first parameter is the wrapped object, and the name it has in them.
OBJECT_NAMES = {kind: "theWrappedObject" for kind in (
    SlotKind.CALL, SlotKind.PROTECTED_CALL, SlotKind.BASE_CALL, SlotKind.PROTECTED_BASE_CALL, SlotKind.GUARDED_CALL,
    SlotKind.PROTECTED_GUARDED_CALL,
    SlotKind.FIELD_GET, SlotKind.FIELD_SET, SlotKind.CONVERSION, SlotKind.ASSIGN, SlotKind.PROTECTED_ASSIGN,
    SlotKind.COMPARE, SlotKind.BINARY, SlotKind.INPLACE, SlotKind.UNARY, SlotKind.PREFIX, SlotKind.SUBSCRIPT,
    SlotKind.CALL_OPERATOR)}
OBJECT_NAMES.update({SlotKind.DESTROY: "obj", SlotKind.TRUTH_VALUE: "obj", SlotKind.TO_STRING: "obj",
                     SlotKind.TO_STRING_EXPRESSION: "obj", SlotKind.HASH: "obj"})
# Slots defined outside the class: their declaration leaves the object unnamed.
OUT_OF_LINE = {SlotKind.TO_STRING, SlotKind.TO_STRING_EXPRESSION}

# Argument checks: (the Python exception, condition, message). A failed check throws a
# refusal (TarnwickRefusal.h) naming the exception, which the runtime raises with the message:
# the slot keeps the C++ function's signature and result type.
CHECKS = {
    "index": ("PyExc_IndexError", "{0} < 0 || {0} >= theWrappedObject->size()", "index out of range"),
    "below": ("PyExc_IndexError", "{0} >= {1}", "index out of range"),
    "within": ("PyExc_IndexError", "qint64({0}) < 0 || qint64({0}) >= qint64({1})", "index out of range"),
    "nonnegative": ("PyExc_IndexError", "{0} < 0", "negative value"),
    "row": ("PyExc_IndexError", "{0} < 0 || {0} >= theWrappedObject->rowCount()", "row out of range"),
    "magnitude": ("PyExc_ValueError", "qAbs(qint64({0})) > qint64({1})", "value too large"),
    # Qt paints with the painter at once: a null one is refused like an inactive one.
    "active": ("PyExc_ValueError", "!{0} || !{0}->isActive()",
               "no painter, or the painter is not active (begin() was not called)"),
    "child": ("PyExc_ValueError", "{0} && tarnwickIsWithin(theWrappedObject, {0})",
              "the object cannot take in itself or an object that holds it"),
    # None reaches the test only where the rules let the parameter take it: Qt then leaves
    # the point as it is (mapTo(None, p) is p).
    "ancestor": ("PyExc_ValueError", "{0} && !tarnwickIsWithin(theWrappedObject, {0})",
                 "the widget is neither the object nor one holding it"),
    "count": ("PyExc_IndexError", "{0} < 0 || {0} > theWrappedObject->size()", "count out of range"),
    "span": ("PyExc_IndexError", "{0} < 0 || {1} < 0 || {0} > theWrappedObject->size() - {1}",
             "position or count out of range"),
    "range": ("PyExc_IndexError", "{0} < 0 || {0} > {1} || {1} > theWrappedObject->size()", "range out of bounds"),
    "nonempty": ("PyExc_IndexError", "theWrappedObject->isEmpty()", "the object is empty"),
    "bytes": ("PyExc_IndexError", "{1} < 0 || {1} > {0}.size() * 8", "bit count exceeds the data given"),
    # What Qt asserts of a divisor: neither zero nor NaN (a fuzzy check: see _check_text).
    "divisor": ("PyExc_ZeroDivisionError", "!({0} < 0 || {0} > 0)", "division by zero"),
    "size": ("PyExc_ValueError", "{0} < 0 || {0} > {1}", "size out of range"),
    "atmost": ("PyExc_ValueError", "{0} > {1}", "value too large"),
    # The same arithmetic in floating point, where it cannot overflow, on wide twins of the
    # operands (TarnwickIntGeometry.h); the result must fit the int fields.
    "overflow": ("PyExc_OverflowError", "!TarnwickIntGeometry::fits({0})", "integer overflow"),
}


def is_out_of_line(s):
    return s.kind in OUT_OF_LINE


def param_type(p):
    if p.as_bytes:
        return "const QByteArray&"
    if p.as_buffer:
        return "PyObject*"
    if p.const_ref:
        t = "const %s&" % p.type
        return "%s<%s>" % (_keep_marker(p), t) if p.keep_alive else t
    t = p.type
    if p.needed_by_this:
        return "%s<%s>" % (NEEDED_BY_THIS_MARKER, t)
    if p.strict:
        t = "%s<%s>" % (STRICT_MARKER, t)
    if p.waits_for_threads:
        t = "%s<%s>" % (WAITS_FOR_THREADS_MARKER, t)
    if p.paints_on:
        t = "%s<%s>" % (PAINTS_ON_MARKER, t)
    if p.ownership and typespell.is_pointer_list(t):
        # The runtime stores the list itself, which the holder wraps (not a reference to it).
        t = typespell.referred(t)
    if p.keep_alive:
        t = "%s<%s>" % (_keep_marker(p), t)
    elif p.releases_kept:
        t = "%s<%s>" % (RELEASE_KEPT_MARKER, t)
    if p.unwatched:
        t = "%s<%s>" % (UNWATCHED_MARKER, t)
    if p.refuses_none:
        t = "%s<%s>" % (NOT_NULL_MARKER, t)
    if p.ownership:
        t = "%s<%s>" % (OWNERSHIP_MARKERS[p.ownership], t)
    return t


def _keep_marker(p):
    return KEEP_WHILE_SET_MARKER if p.keep_while_set else KEEP_ALIVE_MARKER


def declared(params):
    return [Declared(param_type(p), p.name, p.default, False) for p in params if not p.out]


def declared_params(b, s):
    """The slot's parameters: the wrapped object first where the slot takes it."""
    out = []
    if s.kind in OBJECT_NAMES:
        out.append(Declared(b.cpp.name + "*", OBJECT_NAMES[s.kind], None, s.kind in OUT_OF_LINE))
    return out + declared(s.params)


def result_type(b, s):
    if s.kind == SlotKind.CONSTRUCT:
        return b.cpp.name + "*"
    if s.kind in (SlotKind.DESTROY, SlotKind.FIELD_SET):
        return "void"
    if s.kind == SlotKind.TRUTH_VALUE:
        return "bool"
    if s.kind == SlotKind.HASH:
        return "quint64"
    r = s.result
    if r.through_python or r.handling in (Handling.META_COPY, Handling.POINTEE_VALUE):
        return "PyObject*"
    return _value_type(b, r)


def _value_type(b, r):
    t = _plain_value_type(b, r)
    t = "%s<%s>" % (KEEP_ALIVE_MARKER, t) if r.keep_alive else t
    return "%s<%s>" % (UNWATCHED_MARKER, t) if r.unwatched else t


def _plain_value_type(b, r):
    if r.handling in (Handling.SELF, Handling.SELF_ADDRESS):
        return b.cpp.name + "*"
    if r.handling == Handling.HEAP_COPY:
        return "TarnwickPassOwnershipToPython<%s*>" % r.type
    if r.handling == Handling.ADDRESS:
        t = r.type if typespell.is_pointer(r.type) else "const %s*" % typespell.referred(r.type)
        return "%s<%s>" % (PART_OF_THIS_MARKER, t)
    if r.handling == Handling.REFERENCED:
        return r.type[:-1] + "*"
    t = typespell.referred(r.type)
    if r.needs_this:
        return "%s<%s>" % (NEEDS_THIS_MARKER, t)
    return "%s<%s>" % (OWNERSHIP_MARKERS[r.ownership], t) if r.ownership else t


def body(b, s):
    """The statements of the slot, its argument checks first."""
    return "".join(_buffer_text(c, s) if c.kind == "buffer" else _inert_text(b, s, c) if c.kind == "inert" else
                   _check_text(c, _printer(b, s))
                   for c in s.checks if c.kind != "opens") + _action(b, s)


def _inert_text(b, s, c):
    """An object without what its members read answers the default value of the result."""
    answer = "return;" if result_type(b, s) == "void" else "return {};"
    test = _printer(b, s)(c.names[0]) if c.expression else "theWrappedObject->%s()" % c.names[0]
    return "if (!(%s)) {\n    %s\n  }\n  " % (test, answer)


def _buffer_text(c, s):
    """The bytes of a Python object held for the call (writable ones for a char*), which
    must hold the length Qt reads or writes there."""
    data = next(p for p in s.params if p.name == c.names[0])
    return ('TarnwickByteBuffer tarnwickBuffer_%s(%s, %s);\n  tarnwickBuffer_%s.requireLength(%s, "%s");\n  '
            % (data.name, data.name, "false" if data.type.startswith("const") else "true", data.name, c.names[1],
               c.where))


def access_class_name(b):
    return "TarnwickProtectedAccess_" + b.c_name


def member_pointer(b, s):
    """A pointer to the protected member of the slot, taken through the access class (its
    friend, the wrapper, may name it there) and cast to the member's exact type, which
    picks one overload."""
    t = s.member_type
    qualifiers = (" const" if t.is_const else "") + (" " + t.ref_qualifier if t.ref_qualifier else "")
    name = "operator=" if s.kind == SlotKind.PROTECTED_ASSIGN else s.member
    params = [_protected_enum_type(b, p) if p.protected_enum else m for m, p in zip(t.params, s.params)]
    result = _protected_enum_type(b, s.result) if s.result.protected_enum else t.result
    return "static_cast<%s (%s::*)(%s)%s>(&%s::%s)" % (result, t.owner, ", ".join(params), qualifiers,
                                                       access_class_name(b), name)


def _protected_enum_type(b, p):
    """A protected enum (of a parameter or result) as the wrapper may name it: through the
    access class, its friend."""
    return "%s::%s" % (access_class_name(b), p.protected_enum)


def _printer(b, s):
    """The C++ of a check's test in the slot: its object named as the slot names it."""
    obj = OBJECT_NAMES.get(s.kind, "theWrappedObject")
    return lambda test: checktext.cpp(test, b, obj)


def _check_text(c, text=checktext.cpp):
    if c.kind == "closes":
        return 'TarnwickPairedCalls::close(theWrappedObject, "%s", "%s");\n  ' % (c.names[0], c.where)
    if c.kind == "deletable":
        return "TarnwickBindingSupport::deletionDeferred(theWrappedObject);\n  "
    if c.kind == "names_member":
        return "TarnwickBindingSupport::memberNamed(%s, %s);\n  " % (c.names[0], c.names[1])
    if c.kind == "requires" and c.expression:
        return 'if (!(%s)) {\n    throw TarnwickRefusal(PyExc_RuntimeError, "%s: %s");\n  }\n  ' % (
            text(c.names[0]), c.where, c.reason or "not allowed in the object\'s present state")
    if c.kind == "holds":
        return 'if (!(%s)) {\n    throw TarnwickRefusal(PyExc_ValueError, "%s: %s");\n  }\n  ' % (
            text(c.names[0]), c.where, c.reason or "argument out of range")
    if c.kind == "fits":
        return "".join('if (!TarnwickIntGeometry::fits(%s)) {\n    throw TarnwickRefusal(PyExc_OverflowError, "%s: integer overflow");\n  }\n  '
                       % (text(e), c.where) for e in c.names)
    if c.kind == "requires":
        tests = " || ".join("theWrappedObject->%s()" % t for t in c.names)
        shown = " or ".join("%s()" % t for t in c.names)
        return 'if (!(%s)) {\n    throw TarnwickRefusal(PyExc_RuntimeError, "%s: not allowed while %s is false");\n  }\n  ' % (
            tests, c.where, shown)
    error, condition, message = CHECKS[c.kind]
    if c.kind in ("index", "nonnegative", "row", "active", "child", "ancestor"):
        conditions = [condition.format(n) for n in c.names]
    elif c.kind in ("within", "size", "atmost", "magnitude"):
        conditions = [condition.format(n, text(c.bound)) for n in c.names]
    elif c.kind == "overflow":
        wide = ["TarnwickIntGeometry::wide(%s)" % n for n in ["*theWrappedObject"] + c.names]
        conditions = [condition.format((" %s " % c.operator).join(wide) if c.names else c.operator + wide[0])]
    elif c.kind == "nonempty":
        conditions = [condition]
    elif c.kind == "divisor" and c.fuzzy:
        # QSizeF's /= also asserts a finite divisor.
        conditions = ["qFuzzyIsNull({0}) || !qIsFinite({0})".format(c.names[0])]
    elif c.kind == "divisor":
        conditions = [condition.format(n) for n in c.names]
    else:
        conditions = [condition.format(*c.names)]
    # A division by zero says only that, as Python's own does.
    text = message if c.kind == "divisor" else "%s: %s" % (c.where, message)
    action = 'throw TarnwickRefusal(%s, "%s");' % (error, text)
    return "".join("if (%s) {\n    %s\n  }\n  " % (cond, action) for cond in conditions)


def _action(b, s):
    cls, member = b.cpp.name, s.member
    args = ", ".join("tarnwickBuffer_%s.data()" % p.name if p.as_buffer else
                     "static_cast<%s>(%s)" % (_protected_enum_type(b, p), p.name) if p.protected_enum else
                     "&tarnwickOut_%s" % p.name if p.out else
                     p.name + (".constData()" if p.as_bytes else "") for p in s.params)
    first = s.params[0].name if s.params else ""
    k = s.kind
    if k == SlotKind.CONSTRUCT:
        maker = ("TarnwickShell_" + b.c_name) if s.through_shell else cls
        if b.shell_registry:
            return "return TarnwickShellRegistry<%s>::add(new %s(%s));" % (maker, maker, args)
        return "return new %s(%s);" % (maker, args)
    if k == SlotKind.DESTROY:
        if b.shell_registry:
            return "TarnwickShellRegistry<TarnwickShell_%s>::destroy<%s>(obj);" % (b.c_name, cls)
        return "delete obj;"
    if k == SlotKind.FIELD_SET:
        return "theWrappedObject->%s = %s;" % (member, member)
    if k == SlotKind.TO_STRING:
        shown = {"qdebug": "*obj", "qdebug_pointer": "obj"}.get(member, "static_cast<const void*>(obj)")
        return "QString result;\n  {\n    QDebug d(&result);\n    d << %s;\n  }\n  return result;" % shown
    if k == SlotKind.TO_STRING_EXPRESSION:
        return "return %s;" % member
    if k == SlotKind.TRUTH_VALUE:
        return "return %sobj->%s();" % ("!" if member in NEGATED_TESTS else "", member)
    if k == SlotKind.HASH:
        # The seed is passed: some overloads are friends, which declare no default for it.
        return "return quint64(qHash(*obj, size_t(0)));"
    statement = {
        SlotKind.ASSIGN: lambda: "(*theWrappedObject) = %s;" % first,
        SlotKind.PROTECTED_ASSIGN: lambda: "(theWrappedObject->*%s)(%s);" % (member_pointer(b, s), first),
        SlotKind.INPLACE: lambda: "(*theWrappedObject) %s %s;" % (member, first),
        SlotKind.PREFIX: lambda: "%s(*theWrappedObject);" % member,
    }.get(k)
    if statement:
        return statement() + "\n  return theWrappedObject;"
    e = {
        SlotKind.CALL: lambda: "theWrappedObject->%s(%s)" % (member, args),
        SlotKind.STATIC_CALL: lambda: "%s::%s(%s)" % (cls, member, args),
        SlotKind.PROTECTED_STATIC_CALL: lambda: "%s::%s(%s)" % (access_class_name(b), member, args),
        SlotKind.PROTECTED_CALL: lambda: "(theWrappedObject->*%s)(%s)" % (member_pointer(b, s), args),
        SlotKind.PROTECTED_BASE_CALL: lambda: '(TarnwickBaseCall(theWrappedObject, "%s"), (theWrappedObject->*%s)(%s))'
        % (member, member_pointer(b, s), args),
        SlotKind.PROTECTED_GUARDED_CALL: lambda: '(TarnwickPureVirtualGuard(theWrappedObject, "%s::%s"), '
        '(theWrappedObject->*%s)(%s))' % (cls, member, member_pointer(b, s), args),
        SlotKind.GUARDED_CALL: lambda: '(TarnwickPureVirtualGuard(theWrappedObject, "%s::%s"), theWrappedObject->%s(%s))'
        % (cls, member, member, args),
        SlotKind.BASE_CALL: lambda: "theWrappedObject->%s::%s(%s)" % (cls, member, args),
        SlotKind.FIELD_GET: lambda: "theWrappedObject->%s" % member,
        SlotKind.CONVERSION: lambda: "theWrappedObject->operator %s()" % member,
        SlotKind.COMPARE: lambda: "(*theWrappedObject) %s %s" % (member, first),
        SlotKind.BINARY: lambda: "(*theWrappedObject) %s %s" % (member, first),
        SlotKind.UNARY: lambda: "%s(*theWrappedObject)" % member,
        SlotKind.SUBSCRIPT: lambda: "(*theWrappedObject)[%s]" % first,
        SlotKind.CALL_OPERATOR: lambda: "(*theWrappedObject)(%s)" % args,
    }[k]()
    opener = next((c for c in s.checks if c.kind == "opens"), None)
    if opener:
        record = 'TarnwickPairedCalls::open(theWrappedObject, "%s");' % opener.names[0]
        if s.result.type == "void":
            return "%s;\n  %s" % (e, record)
        if typespell.is_pointer(s.result.type):
            # A begin call that made nothing opens nothing.
            return "auto tarnwickOpened = %s;\n  if (tarnwickOpened) {\n    %s\n  }\n  %s" % (
                e, record, _returned(b, s.result, "tarnwickOpened"))
        # A begin call that refuses (an impossible move) opens nothing.
        return "const bool tarnwickOpened = %s;\n  if (tarnwickOpened) {\n    %s\n  }\n  return tarnwickOpened;" % (
            e, record)
    outs = [p for p in s.params if p.out]
    if outs:
        return _returned_with_texts(b, s.result, e, outs)
    return _returned(b, s.result, e)


def _returned_with_texts(b, r, e, outs):
    """The statements that hand Python the value of expression e (a call that writes texts
    through pointers) together with those texts: the function writes them into locals."""
    texts = "".join("QString tarnwickOut_%s;\n  " % p.name for p in outs)
    written = "{%s}" % ", ".join("&tarnwickOut_%s" % p.name for p in outs)
    t = _value_type(b, r)
    if t == "void":
        return "%s%s;\n  return tarnwickResultWithTexts(nullptr, %s);" % (texts, e, written)
    return ("%sconst %s tarnwickResult = %s;\n  return tarnwickResultWithTexts(TarnwickBindingSupport::detail::valueToPython("
            "qMetaTypeId<%s>(), &tarnwickResult), %s);"
            % (texts, t, e, t, written))


def _returned(b, r, e):
    """The statement that hands the value of expression e to Python."""
    if r.handling == Handling.META_COPY:
        t = typespell.const_pointee(r.type)
        return ("if (const %s* tarnwickResult = %s) {\n"
                "    return TarnwickBindingSupport::detail::copyToPython(qMetaTypeId<%s>(), tarnwickResult);\n"
                "  }\n  Py_RETURN_NONE;" % (t, e, t))
    if r.handling == Handling.POINTEE_VALUE:
        t = typespell.pointee(r.type)
        return ("if (const %s* tarnwickResult = %s) {\n    return TarnwickBindingSupport::detail::valueToPython("
                "qMetaTypeId<%s>(), tarnwickResult);\n  }\n"
                "  Py_RETURN_NONE;" % (t, e, t))
    if r.handling == Handling.ADDRESS and typespell.is_pointer(r.type):
        return "return %s;" % e
    if r.handling in (Handling.ADDRESS, Handling.REFERENCED, Handling.SELF_ADDRESS):
        return "return &(%s);" % e
    if r.handling == Handling.HEAP_COPY:
        return "return new %s(%s);" % (r.type, e)
    if r.protected_enum:
        return "return int(%s);" % e
    return "return %s;" % e

