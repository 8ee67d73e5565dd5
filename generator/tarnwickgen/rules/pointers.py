"""Pointer parameters: where None (or a deleted object) may stand for a null pointer, and
which arguments the object goes on pointing to after the call; and the parameters that take
only what the strict pass takes.

A null pointer Qt reads crashes the host, and no test of a call shows that Qt never reads
it, so a pointer parameter (a `const char*` too) takes None only where there is evidence that
Qt tests it (`SlotParam.takes_none` says which):
1. its declaration gives it a null default, or the declaration of the base function it
   reimplements does (`NULL_DEFAULT`);
2. it is the argument of a setter that needs no other (any other has a default) whose class
   (or a base) has the matching getter, callable without arguments, returning the same pointer
   type (`setBuddy`/`buddy`, `setModel`/`model`, `setCornerWidget`/`cornerWidget`), Qt's way
   of clearing with null (`CLEARING_SETTER`);
3. it is a QObject's parent: a pointer to a QObject class named `parent` (of a constructor, a
   factory, a static function making a dialog) or the argument of `setParent` (`PARENT`);
4. the description lists it (`accepts_none`, with what Qt does with the null), each entry with
   a binding test showing it (`LISTED`);
5. Qt's own source tests it: its function's body tests the pointer before any use on every
   path, or its reference comment says what a null does, as generate.py --null-tested read
   Qt's sources once into the table beside the description (`QT_SOURCE`, nulltests.py and
   nulltable.py). A table entry the rules 1-3 make pointless, or one naming no pointer
   parameter of a bound class, is an error: the table is refreshed with the headers.
Everywhere else None does not convert and the next overload is tried. Of these, a parameter
Qt reads all the same (a view's selection model) is listed in `refuses_none`, found by the
hostile sweep passing None alone to each parameter that takes it; the listing wins over the
table of rule 5, whose reading of the source the sweep overrules. An event (a pointer to
QEvent or a class below it) refuses None whatever the rules say: every handler, filter and
sender of events reads it, under whatever name a reimplementation gives the parameter. A mark
on a function holds for its reimplementations in the classes below, as keep_alive does. An
entry the rules make pointless (a refusal of a parameter that would refuse None anyway, a
listing of one that takes it anyway) is an error: the descriptions name only what differs.

An object that keeps a pointer to an argument it does not own (a locker, a stream on a
device) must not outlive the argument's Python object: the description lists such
parameters (`keep_alive`) and the runtime holds the argument as long as the object; of these,
those the object never notices the deletion of (a raw pointer Qt does not clear) are listed in
`unwatched` too. A part the object made and uses without noticing its deletion (a view's own
selection model) is the `unwatched` "return" of the function giving it, and the argument of the
setter of the same stem (setHeader of header) is the part it gives, whoever made it. The runtime
notes which objects such calls gave a part to or got one from, asks their getters whether they
still use it, and decides by the core's table of the kinds of parts
(core/parts/TarnwickPartKinds.def) what a deletion, another parent or a second user does. A result
that points into the object it came from (a text line into its layout) is listed as the
function's "return": the result's Python object holds the object's. A setter ("setModel")
points to one argument at a time: it holds its argument only until it is given another with
the same other arguments (the same column of `setItemDelegateForColumn`), or None; one the
description lists in `setters_that_add` adds like an addition. A removal
("removeUrlInterceptor") lets go of what the addition of the same name ("addUrlInterceptor";
"installX" and "uninstallX" alike) kept. A mark on a function holds for its reimplementations
in the classes below, whose own slots a Python subclass reaches through its base. A
field setter stores its pointer, so a pointer field's setter always keeps its argument
(a text set as a `const char*` field points into the str it was given).

The lenient pass turns any object into a text and a str into bytes, so of two overloads that
differ in a QString and a QByteArray, the one tried first takes the other's arguments (a raw
font's file name, the text of font data given as bytes). A parameter the description lists
in `strict` converts strictly in both passes.

A call from Python that changes an object's list of children keeps the interpreter lock, so that
another thread reads that list whole (the core's TarnwickMethodInfo::setupAllowThreads): a
constructor of a QObject class among them. A parameter the description lists in
`waits_for_threads` is one with which the call waits for another thread that may run Python (a
component made from a file waits for the QML loader, which asks the engine's URL interceptors):
the call gives the lock up all the same.
"""
import re

from .. import nulltable
from ..bound import Check, SlotKind, hand_written_parameters
from .core import ownership_key

# Slots whose parameters are the arguments of a call: a field setter stores its pointer
# and a hand-written slot speaks for itself.
OPERATOR_KINDS = {SlotKind.CONVERSION, SlotKind.ASSIGN, SlotKind.PROTECTED_ASSIGN, SlotKind.COMPARE, SlotKind.BINARY,
                  SlotKind.INPLACE, SlotKind.UNARY, SlotKind.PREFIX, SlotKind.SUBSCRIPT, SlotKind.CALL_OPERATOR}
# Slots without an object that could keep an argument alive.
WITHOUT_OBJECT = {SlotKind.STATIC_CALL, SlotKind.PROTECTED_STATIC_CALL}
# Functions that point to one argument at a time, and additions their removals undo.
SETTER = re.compile(r"set[A-Z0-9]")
ADDITION = re.compile(r"(add|install)([A-Z].*)")
REMOVALS = {"add": ("remove",), "install": ("remove", "uninstall")}

# Why a pointer parameter takes None (SlotParam.takes_none), by the rules above.
NULL_DEFAULT = "null default"
CLEARING_SETTER = "clearing setter"
PARENT = "parent"
LISTED = "listed"
QT_SOURCE = "Qt's source"
# Why a pointer parameter refuses None (SlotParam.refuses_why).
EVENT = "event"
REFUSED = "refuses_none"
NO_EVIDENCE = "no evidence"
# While the table of Qt's source is being made: a refuses_none entry of the class's own whose
# parameter the rules 1-3 give no evidence, needed only where the table names it.
REFUSED_OVER_SOURCE = "refuses_none over Qt's source"
NULL_DEFAULTS = {"nullptr", "0", "NULL", "Q_NULLPTR"}
# Slots that call the object's own reimplementation of a virtual function, whichever class's it
# is: all but the py_q_ slot of a public one, which names its class's. A protected one's is
# reached through a pointer to member, which dispatches virtually.
VIRTUAL_CALLS = {SlotKind.CALL, SlotKind.PROTECTED_CALL, SlotKind.PROTECTED_BASE_CALL, SlotKind.GUARDED_CALL,
                 SlotKind.PROTECTED_GUARDED_CALL}


def bind(ctx, b):
    rule = b.rule
    short = b.cpp.name.split("::")[-1]
    keep, refuse, accept, strict = set(rule.keep_alive), set(rule.refuses_none), set(rule.accepts_none), set(rule.strict)
    waits = set(rule.waits_for_threads)
    both = refuse & accept
    if both:
        raise ValueError("%s: %s both in refuses_none and accepts_none" % (rule.name, ", ".join(sorted(both))))
    unwatched = set(rule.unwatched)
    inherited, adding, inherited_unwatched = _inherited_keeps(ctx, b)
    refused_below = _inherited_marks(ctx, b, "refuses_none")
    accepted_below = _inherited_marks(ctx, b, "accepts_none")
    defaults_below = _inherited_null_defaults(ctx, b)
    inherited -= keep
    unwatched |= inherited_unwatched
    stray = {k for k in rule.unwatched if not k.endswith(".return")} - keep
    if stray:
        raise ValueError("%s: unwatched %s not in keep_alive" % (rule.name, ", ".join(sorted(stray))))
    adding |= set(rule.setters_that_add)
    used, needed = set(), set()
    table = ctx.description.null_tested
    table_unread = not ctx.description.null_tested_read
    table_used = set()
    for s in b.slots:
        if s.kind == SlotKind.FIELD_SET:
            for p in s.params:
                p.keep_alive = _is_pointer(p)
            continue
        if s.kind == SlotKind.CONSTRUCT:
            function = short
        elif s.kind in OPERATOR_KINDS:
            function = "operator" + s.member
        else:
            function = s.member
        if ownership_key(function, "return") in keep and s.kind not in WITHOUT_OBJECT:
            s.result.keep_alive = True
            used.add(ownership_key(function, "return"))
        if ownership_key(function, "return") in unwatched and s.kind not in WITHOUT_OBJECT:
            s.result.unwatched = True
            used.add(ownership_key(function, "return"))
        types = tuple(q.type for q in s.params)
        for i, p in enumerate(s.params):
            key = ownership_key(function, p.name)
            if key in keep or (key in inherited and s.kind not in WITHOUT_OBJECT):
                if s.kind in WITHOUT_OBJECT:
                    raise ValueError("%s: keep_alive %s names a parameter of a static function" % (rule.name, key))
                p.keep_alive = True
                p.keep_while_set = s.kind != SlotKind.CONSTRUCT and bool(SETTER.match(function)) and \
                    function not in adding
                p.unwatched = key in unwatched
                used.add(key)
            if key in strict:
                p.strict = True
                used.add(key)
            if key in waits:
                p.waits_for_threads = True
                used.add(key)
            if i == 0 and _gives_part(function, s, p, unwatched):
                p.unwatched = True
            # Of overloads, only those whose parameter of that name is a pointer.
            if not _is_pointer(p):
                continue
            if key in refuse or key in accept:
                used.add(key)
            below = s.kind != SlotKind.CONSTRUCT and (function, i, types)
            evidence = _evidence(ctx, b, s, function, i, p, defaults_below)
            source_key = nulltable.key(b.cpp.name, function, types, p.name)
            if source_key in table:
                if evidence or _is_event(ctx, p):
                    raise ValueError("%s: %s: the table of Qt's source names %s, which %s without it; refresh "
                                     "the table (generate.py --null-tested)" % (
                                         nulltable.path_for(ctx.description.path), rule.name, source_key,
                                         "refuses None as an event" if not evidence else "takes None"))
                table_used.add(source_key)
                evidence = QT_SOURCE
                if s.kind in VIRTUAL_CALLS:
                    # A list of its own: the py_q_ slot shares the one it was made with.
                    s.checks = s.checks + _read_by_checks(s, function, p, nulltable.read_by(table[source_key]))
            if _is_event(ctx, p):
                if key in accept:
                    raise ValueError("%s: accepts_none %s names an event, which Qt reads" % (rule.name, key))
                p.refuses_none, p.refuses_why = True, EVENT
            elif key in refuse or (below and below in refused_below):
                p.refuses_none, p.refuses_why = True, REFUSED
                if key in refuse and (evidence or (below and below in accepted_below)):
                    needed.add(key)
                elif key in refuse and table_unread:
                    # Needed where the table being made names the parameter, which it reads.
                    needed.add(key)
                    p.refuses_why = REFUSED_OVER_SOURCE
            elif evidence:
                p.takes_none = evidence
            elif key in accept or (below and below in accepted_below):
                if key in accept:
                    needed.add(key)
                p.takes_none = LISTED
            else:
                p.refuses_none, p.refuses_why = True, NO_EVIDENCE
    for key in sorted(accept - used):
        if _hand_written_takes_none(rule, b, key):
            used.add(key)
            needed.add(key)
    pointless = (used & (refuse | accept)) - needed
    if pointless:
        raise ValueError("%s: %s" % (rule.name, "; ".join(
            "refuses_none %s: the parameter refuses None without the entry" % k if k in refuse else
            "accepts_none %s: the parameter takes None without the entry" % k for k in sorted(pointless))))
    stale = {k for k in table if nulltable.class_of(k) == b.cpp.name} - table_used
    if stale:
        raise ValueError("%s: %s: the table of Qt's source names %s, no pointer parameter of the class; refresh "
                         "the table (generate.py --null-tested)" % (nulltable.path_for(ctx.description.path),
                                                                     rule.name, ", ".join(sorted(stale))))
    _mark_removals(b)
    for key in sorted((keep | refuse | accept | strict | {k for k in rule.unwatched if k.endswith(".return")}) - used):
        b.skipped.append("%s: parameter %s (keep_alive, refuses_none, accepts_none, strict or unwatched) missing "
                         "from the installed headers" % (b.name, key))
    for key in sorted(waits - used):
        b.skipped.append("%s: parameter %s (waits_for_threads) missing from the installed headers" % (b.name, key))


def _read_by_checks(s, function, p, classes):
    """The checks refusing a null on the objects of classes whose reimplementation reads it,
    which the call reaches through the object's virtual function: ValueError, as None is
    refused elsewhere."""
    where = "%s(%s)" % (function, ", ".join(q.type for q in s.params))
    return [Check("holds", ['%s || !theWrappedObject->inherits("%s")' % (p.name, c)], where=where, expression=True,
                  reason="the parameter %s does not take None on a %s, whose %s reads it" % (p.name, c, function))
            for c in classes]


def _evidence(ctx, b, s, function, i, p, defaults_below):
    """Which of the rules 1-3 lets the parameter take None, or None."""
    if p.default is not None and p.default.strip() in NULL_DEFAULTS:
        return NULL_DEFAULT
    if s.kind != SlotKind.CONSTRUCT and (function, i, tuple(q.type for q in s.params)) in defaults_below:
        return NULL_DEFAULT
    if ctx.model.is_qobject(_pointee(p)) and (
            p.name == "parent" or (function == "setParent" and i == 0 and s.kind not in WITHOUT_OBJECT)):
        return PARENT
    if s.kind != SlotKind.CONSTRUCT and i == 0 and all(q.default is not None for q in s.params[1:]) and \
            SETTER.match(function) and _has_getter(ctx, b.cpp.name, function[3:], p.type):
        return CLEARING_SETTER
    return None


def _gives_part(function, s, p, unwatched):
    """Whether the parameter is what a setter makes the object's part that its getter of the same
    stem answers, a part the object uses without noticing its deletion (setHeader, whose header()
    is `unwatched`): whoever made the argument, deleting it is refused while the getter answers it."""
    return s.kind not in WITHOUT_OBJECT and s.kind != SlotKind.CONSTRUCT and bool(SETTER.match(function)) and \
        _is_pointer(p) and ownership_key(function[3].lower() + function[4:], "return") in unwatched


def _has_getter(ctx, class_name, stem, pointer_type):
    """Whether the class or a base has a getter of the stem (setBuddy: buddy(), or Buddy())
    returning the setter's pointer type, const-ness aside."""
    names = {stem[0].lower() + stem[1:], stem}
    wanted = _unconst(pointer_type)
    for c in ctx.model.subclass_chain(class_name):
        for f in ctx.model.classes[c].functions:
            if f.name in names and f.kind == "method" and all(q.default is not None for q in f.params) and \
                    _unconst(f.result) == wanted:
                return True
    return False


def _unconst(t):
    t = t.replace(" ", "")
    return t[len("const"):] if t.startswith("const") else t


def _inherited_keeps(ctx, b):
    """The keep_alive marks of the bases' functions (never their constructors), their setters
    that add, and which of the marks are unwatched."""
    keeps, adding, unwatched = set(), set(), set()
    for base in ctx.model.subclass_chain(b.cpp.name)[1:]:
        rule = ctx.class_rule(base)
        if rule is None:
            continue
        short = base.split("::")[-1]
        keeps |= {k for k in rule.keep_alive if not k.startswith(short + ".")}
        unwatched |= {k for k in rule.unwatched if not k.startswith(short + ".")}
        adding |= set(rule.setters_that_add)
    return keeps, adding, unwatched


def _inherited_marks(ctx, b, attr):
    """The bases' refuses_none (or accepts_none) marks, never their constructors' ones, as the
    parameters they name in their own class, (function, position, parameter types): a mark
    holds for the reimplementations of those functions, which may name the parameter otherwise,
    and for no other overload of the name below (QLineEdit's addAction(action, position) is not
    QWidget's addAction(action))."""
    params = set()
    for base in ctx.model.subclass_chain(b.cpp.name)[1:]:
        rule = ctx.class_rule(base)
        if rule is None:
            continue
        short = base.split("::")[-1]
        marks = {k for k in getattr(rule, attr) if not k.startswith(short + ".")}
        params |= {(f.name, i, tuple(q.type for q in f.params)) for f in ctx.model.classes[base].functions
                   for i, p in enumerate(f.params) if ownership_key(f.name, p.name) in marks}
    return params


def _inherited_null_defaults(ctx, b):
    """The parameters the bases declare with a null default, as (function, position, parameter
    types): a reimplementation that leaves the default out still takes what its base takes."""
    return {(f.name, i, tuple(q.type for q in f.params)) for base in ctx.model.subclass_chain(b.cpp.name)[1:]
            for f in ctx.model.classes[base].functions if f.kind == "method"
            for i, p in enumerate(f.params) if p.default is not None and p.default.strip() in NULL_DEFAULTS}


def _hand_written_takes_none(rule, b, key):
    """Whether an accepts_none entry names a parameter of a slot the class writes by hand (of a
    function it rejects), which then lists what that slot takes; an error where the slot refuses
    None all the same."""
    function, _, name = key.partition(".")
    if function not in rule.reject:
        return False
    types = [t for t, n in hand_written_parameters(b.hand_written, function) if n == name]
    if any(NOT_NULL_TYPE.search(t) for t in types):
        raise ValueError("%s: accepts_none %s names a parameter its hand-written slot declares TarnwickNotNull"
                         % (rule.name, key))
    return bool(types)


# How a slot's parameter that refuses None is declared.
NOT_NULL_TYPE = re.compile(r"\bTarnwickNotNull\s*<")


def _mark_removals(b):
    """The pointer parameters of removals whose additions keep an argument of their type."""
    added = set()
    for s in b.slots:
        m = ADDITION.fullmatch(s.member) if s.kind not in WITHOUT_OBJECT else None
        if m:
            added |= {(prefix + m.group(2), _pointee(p)) for p in s.params if p.keep_alive and _is_pointer(p)
                      for prefix in REMOVALS[m.group(1)]}
    for s in b.slots:
        if s.kind in WITHOUT_OBJECT or s.kind == SlotKind.CONSTRUCT:
            continue
        for p in s.params:
            if not p.keep_alive and _is_pointer(p) and (s.member, _pointee(p)) in added:
                p.releases_kept = True


def _pointee(p):
    t = p.type[:-1].strip()
    return t[len("const "):] if t.startswith("const ") else t


def _is_event(ctx, p):
    # A module's headers may declare QEvent without defining it.
    pointee = _pointee(p)
    return pointee == "QEvent" or "QEvent" in ctx.model.subclass_chain(pointee)


def _is_pointer(p):
    return is_pointer_type(p.type) and not p.as_bytes and not p.as_buffer and not p.const_ref


def is_pointer_type(t):
    """A pointer the rules on None speak of: not a PyObject*, which is the Python object itself,
    None included."""
    return t.endswith("*") and t[:-1].replace("const ", "").strip() != "PyObject"

