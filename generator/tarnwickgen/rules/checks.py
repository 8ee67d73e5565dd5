"""Argument checks made before a call, where Qt only asserts on a precondition in debug
builds or leaves the outcome undefined: the slot tests the arguments and raises a Python
error instead of reading or writing out of bounds, allocating without limit or overflowing.

Some are generic, read from the headers: a division operator whose inline definition
asserts on its divisor tests it (ZeroDivisionError), and the arithmetic operators of a value
type made only of int fields test that the result fits (OverflowError). The others are
the description's (class key "checks"). A range error becomes IndexError whatever the
slot's result; the other errors are Python errors of the slot's own, for which it returns
PyObject* (constructors return null).

Calls Qt requires in pairs on a QObject (a model's begin and end calls) are recorded: the
opening slot ("opens") records its call once it has run (with a bool result, when it returned
true; with a pointer result, when it returned one); the closing one ("closes:opener") raises RuntimeError unless that opener is the
innermost open call on the object. A call Qt allows only in some state of the object
("requires:isInteger", alternatives joined with "|", or a test of `self`) raises
RuntimeError in any other.

Where a precondition has no kind of its own, the description writes it as a test of the check
notation (rules/notation.py), whose names the generator resolves against the headers: "holds:"
a test of the arguments (and `self`, the object) that must be true, else ValueError (a
"requires:" test of that kind raises RuntimeError; either may end in " else " and what the
error says is missing: "requires:current_context() else no current context"), and "fits:"
values (comma-separated, computed in qint64, or qreal where floating) that Qt computes in int,
each of which must fit int, else OverflowError. "rect:x, y, w, h" is the fits check of the
QRect(x, y, w, h) that Qt makes of four ints: its far edges (x + w - 1) and the ends past them
(x + w) must fit, and so must each of the four where it is computed rather than named. Their
exceptions are C++ ones, so the slot keeps its result type.

A value whose members read what an object made without its source lacks (a QTextLine made
without a layout, whose engine is null) names its test (class key "inert_unless"): unless
the test is true, every other member answers its result type's default value. One member
alone does so with "inert:isValid" (or a test of `self`: "inert:not self.isNull()").

A precondition that several slots share, or that the notation cannot say (a loop, a string, a
cast, a global object), is a named check: a compiled function of the binding support
(bindings/TarnwickBindingChecks.h, NAMED_CHECKS below) that the description names with the
parameters it tests, "standard_child:item" (the object called comes first where the function
takes it), or calls from a test with all its arguments, "requires:not application(self)"; a
module whose test needs Qt components the binding library does not link calls one of its own
hand-written code (MODULE_CHECKS); a short one is written out in the notation where it is made
(WRITTEN_CHECKS: "sort_column:column"). It fails as "holds:" does, and may end in " else " and
what the error says is missing. "end:row,count" is the fits check of the end past a span Qt
computes in int (row + count); "edges:row,count" adds its far edge (row + count - 1). A check
text holds no lambda and no loop: what needs one is a named check.

"deletable" marks a QObject's deferred deletion by Python (deleteLater()): the runtime refuses
an object the application owns, and decides the rest when the deletion comes due, where objects
use it without noticing (refused then, or they let go first).

A floating geometry type's conversion to its int twin (QRectF::toRect and the like) rounds
each coordinate with qRound, undefined past int: it gets a fits check of the object itself."""
import re

from .. import description, typespell
from ..bound import Check
from . import notation
from .core import signature_types

# The named checks: kind -> (the function of TarnwickBindingChecks that tests the arguments,
# whether it takes the object called first).
NAMED_CHECKS = {
    "no_cpp_owner": ("hasNoCppOwner", False),
    "python_owned": ("isOwnedByPython", False),
    "animation_child": ("animationGroupCanTake", True),
    "tree_child": ("treeItemCanTake", True),
    "free_tree_item": ("isFreeTreeItem", False),
    "layout_item": ("layoutCanTakeItem", True),
    "widget_action": ("widgetHoldsAction", True),
    "undo_group_stack": ("undoGroupHoldsStack", True),
    "graphics_parent": ("graphicsItemCanTakeParent", True),
    "graphics_child": ("graphicsItemCanTakeChild", True),
    "no_model_root": ("isNoModelRoot", False),
    "standard_child": ("standardItemCanTake", True),
    "cells": ("cellCountFits", False),
    "table_item": ("tableCanTakeItem", True),
    "horizontal_header_item": ("tableCanTakeHorizontalHeader", True),
    "vertical_header_item": ("tableCanTakeVerticalHeader", True),
    "layout_parent": ("isGraphicsLayoutParent", False),
    "text_control": ("textItemMakesItsControl", False),
    # Tests the notation cannot write, called from a test by their kind: "not application(self)".
    "application": ("isApplication", False),
    "locked": ("isLocked", False),
    "python_thread": ("threadMayRunPython", False),
    "concatenated_tables": ("isTablesConcatenation", False),
    "has_role": ("spanHasRole", False),
    "font_tag": ("isFontTableTag", False),
    "text_edit_item": ("isQuickTextEdit", False),
    "keeps_viewport": ("keepsItsViewport", False),
    "object_within": ("isObjectWithin", False),
    "text_object": ("documentHasObject", False),
    "current_context": ("hasCurrentOpenGLContext", False),
    "timer_query_context": ("currentContextTakesTimerQueries", False),
    "base_style": ("proxyStyleCanTakeBase", False),
    "header_sections": ("headerCanInitialize", False),
    "mime_insertable": ("isInsertableMimeData", False),
    "clipboard_insertable": ("clipboardIsInsertable", False),
}
NAMED_CHECKS_HEADER = "TarnwickBindingChecks.h"
# The named checks as a test calls them: kind -> the C++ function.
NOTATION_CHECKS = {kind: "TarnwickBindingChecks::" + function for kind, (function, _) in NAMED_CHECKS.items()}
# Named checks of a module's own hand-written code (a header of its "includes"), where a test
# needs the Qt components of a module the binding library does not link: module -> kind -> the
# C++ function, called from a test with all its arguments.
MODULE_CHECKS = {
    "QtQuick": {
        "node_orphan": "tarnwickSGNodeIsOrphan",
        "node_within": "tarnwickSGNodeIsAncestorOrSelf",
        "node_child": "tarnwickSGNodeIsChildOf",
        "index_type": "tarnwickSGIndexTypeSupported",
        "layout_complete": "tarnwickSGLayoutComplete",
        "storage_fits": "tarnwickSGStorageFits",
        "point_vertices": "tarnwickSGPoint2DVerticesFit",
        "textured_point_vertices": "tarnwickSGTexturedPoint2DVerticesFit",
        "colored_point_vertices": "tarnwickSGColoredPoint2DVerticesFit",
    },
    "QtQml": {"map_key": "tarnwickPropertyMapTakesKey"},
    "QtMultimedia": {"player_can_play": "tarnwickPlayerCanPlay"},
}
# Named checks simple enough to be written out where they are made: kind -> the test in the
# check notation, of the parameters named ({0}, {1}) and `self`.
WRITTEN_CHECKS = {
    "given": "{0} != null",
    "valid": "{0}.isValid()",
    "at_most_one": "{0} >= 0 and {0} <= 1",       # a count of elements behind one pointer
    "sort_column": "{0} >= -1",                   # -1: the source's own order
    "tree_column": "{0} < 1 << 16",               # an item keeps a value for each column below it
    "insert_index": "{0} <= self.count()",        # a position to insert at, negative: at the end
    "layout_row": "0 <= {0} and {0} < self.rowCount()",
}
# The fits checks of a span's ends: "first + count", and its far edge "first + count - 1".
SPAN_KINDS = {"end": ("",), "edges": ("", " - 1")}
KINDS = {"index", "below", "within", "nonnegative", "count", "span", "range", "nonempty", "bytes", "buffer", "divisor",
         "size", "atmost", "opens", "closes", "requires", "holds", "fits", "rect", "inert", "row", "magnitude", "active",
         "child", "ancestor", "deletable"} | set(NAMED_CHECKS) | set(WRITTEN_CHECKS) | set(SPAN_KINDS)
# The kinds whose argument is a test of the check notation (rules/notation.py).
EXPRESSION_KINDS = {"holds", "fits", "rect"}
# The kinds whose arguments name functions, not parameters.
PAIR_KINDS = {"opens", "closes"}
# Kinds whose last argument is a bound (any test of the notation), not a parameter.
BOUNDED_KINDS = {"within", "size", "atmost", "magnitude"}
# Between a precondition (holds, requires) and what its error says is missing.
REASON = " else "
# C++ that a description must not hold: a lambda or a loop belongs in a named check. A capture
# list of any kind is a bracket followed by a parameter list or a body; a subscript
# (divisor:v[0]) is followed by neither.
_LAMBDA_OR_LOOP = re.compile(r"\[[^\[\]]*\]\s*(?:mutable\s*)?[({]|\[[&=]\w*\]|\b(?:for|while)\s*\(|\bdo\s*\{")

# Operators of an int-only value type that compute new coordinates (and may overflow int);
# comparisons, unions and intersections only pick among the existing ones.
ARITHMETIC_TOKENS = {"+", "-", "*", "/", "+=", "-=", "*=", "/="}
FLOATING_TYPES = {"double", "float", "qreal"}


def text_for(rule, f, params=None):
    """The signature of f and the check text the description gives for it (keyed by that
    signature or by the bare name); None when there is none."""
    sig = "%s(%s)" % (f.name, signature_types(f, params))
    return sig, rule.checks.get(sig, rule.checks.get(f.name))


# The parameter by which a function names a member of an object for Qt to invoke by its name
# (QTimer::singleShot(msec, receiver, member), a dialog's open(receiver, member), a shortcut's
# member): its text names a slot or method of the QObject passed before it.
MEMBER_PARAMETERS = {"member", "amember", "slot", "aslot", "method"}


def named_member(params, where):
    """The check by which a function's slot tells the runtime the member its call names, for Qt to
    invoke by its name, of the object passed before it (a deleteLater() so named is the script's,
    decided as one Python calls); none for a function that names none."""
    for i, p in enumerate(params):
        if p.name not in MEMBER_PARAMETERS or p.type.replace(" ", "") != "constchar*":
            continue
        receiver = next((q for q in reversed(params[:i]) if typespell.is_pointer(q.type) and
                         (set(q.class_names) & {"QObject", "QWidget"} or q.name in ("receiver", "recvr"))), None)
        if receiver is not None:
            return [Check("names_member", [receiver.name, p.name], None, where)]
    return []


def for_function(rule, f, params=None, ctx=None):
    """The checks made before calling f, in the order the description gives them, and the one a
    function naming a member makes (named_member()). ctx: the generator's context, against whose
    class model the names of a test are resolved."""
    params = f.params if params is None else params
    where, text = text_for(rule, f, params)
    member_checks = named_member(params, where)
    if text is None:
        return member_checks
    param_names = [p.name for p in params]
    scope = _scope(rule, f, params, ctx)
    out = []
    for part in split_arguments(text, ";"):
        kind, _, args = part.strip().partition(":")
        if kind not in KINDS:
            raise ValueError("%s: unknown check %r for %s" % (rule.name, text, where))
        refuse_code(rule.name, part.strip(), where)
        test = lambda e: _test(e, scope, rule, ctx, part.strip(), where)
        if kind in NAMED_CHECKS or kind in WRITTEN_CHECKS or kind in SPAN_KINDS:
            out.append(_named(rule, kind, args, param_names, part.strip(), where, test))
            continue
        if kind in EXPRESSION_KINDS or (kind == "requires" and not _is_test_list(args)) or \
                (kind == "inert" and not args.strip().isidentifier()):
            reason = ""
            if kind in ("holds", "requires"):
                args, _, reason = args.partition(REASON)
            expressions = split_arguments(args) if kind in ("fits", "rect") else [args.strip()]
            if not all(expressions) or (kind == "rect" and len(expressions) != 4):
                raise ValueError("%s: check %r does not fit %s" % (rule.name, part.strip(), where))
            tests = [test(e) for e in expressions]
            if kind == "rect":
                kind, tests = "fits", rect_edges(*tests)
            out.append(Check(kind, tests, None, where, expression=True, reason=reason.strip()))
            continue
        names = [a.strip() for a in split_arguments(args) if a.strip()]
        bound = test(names.pop()) if kind in BOUNDED_KINDS and names else None
        if kind == "inert":
            out.append(Check(kind, [args.strip()], None, where))
            continue
        if kind == "requires":
            out.append(Check(kind, args.strip().split("|"), None, where))
            continue
        if kind == "deletable":
            if names:
                raise ValueError("%s: check %r does not fit %s" % (rule.name, part.strip(), where))
            out.append(Check(kind, [], None, where))
            continue
        if kind in PAIR_KINDS:
            if len(names) != (kind == "closes") or \
                    (kind == "opens" and f.result not in ("void", "bool") and not typespell.is_pointer(f.result)):
                raise ValueError("%s: check %r does not fit %s" % (rule.name, part.strip(), where))
            out.append(Check(kind, names or [f.name], None, where))
            continue
        for n in names:
            # A divisor may be a part of a parameter: "divisor:v[0],v[1]" tests each component.
            named = re.match(r"\w+", n).group() if kind == "divisor" and re.match(r"\w+", n) else n
            if named not in param_names and not n.isdigit():
                raise ValueError("%s: check %r names %s, which %s does not take" % (rule.name, part.strip(), n, where))
        out.append(Check(kind, names, bound, where))
    return out + member_checks


def _is_test_list(args):
    """requires:isInteger|isNumber: members of the object, any of which must answer true."""
    return all(t.isidentifier() for t in args.strip().split("|"))


def _scope(rule, f, params, ctx):
    """The names a test of f may use."""
    takes_object = f.kind != "ctor" and not getattr(f, "is_static", False)
    return notation.Scope(params, rule.name if takes_object else "", ctx.model if ctx else None, _named_checks(ctx),
                          rule.c_name)


def _named_checks(ctx):
    """The named checks a test of the module may call."""
    return dict(NOTATION_CHECKS, **MODULE_CHECKS.get(ctx.description.module if ctx else "", {}))


def object_test(rule, ctx, text, where):
    """The model of a test of the object alone (a slot without parameters of its own)."""
    scope = notation.Scope([], rule.name, ctx.model if ctx else None, _named_checks(ctx), rule.c_name)
    return _test(text, scope, rule, ctx, text, where)


def _test(text, scope, rule, ctx, part, where):
    """The model of a test of the notation; an error names the description's line, the class and the key."""
    try:
        return notation.parse(text, scope)
    except notation.NotationError as e:
        path = ctx.description.path if ctx else "the description"
        line = description.line_of(path, rule.name, part) if ctx else None
        at = "%s:%d" % (path, line) if line else path
        raise ValueError("%s: class %s, check %r for %s: %s" % (at, rule.name, part, where, e)) from None


def refuse_code(owner, text, where):
    """A description's check text with a lambda or a loop in it is refused: what needs one is a
    named check, compiled and tested once. The object is spelled one way, self."""
    if _LAMBDA_OR_LOOP.search(text):
        raise ValueError("%s: check %r for %s holds a lambda or a loop; name a check of %s instead "
                         "(rules/checks.py, NAMED_CHECKS)" % (owner, text, where, NAMED_CHECKS_HEADER))
    if re.search(r"\btheWrappedObject\b", text):
        raise ValueError("%s: check %r for %s names the object theWrappedObject; a description calls it self"
                         % (owner, text, where))


def _named(rule, kind, args, param_names, part, where, test):
    """The holds check of a named check (a call of its compiled test, or the test written out),
    or the fits check of a span. test: the model of a test of the notation."""
    args, _, reason = args.partition(REASON)
    names = [a.strip() for a in args.split(",")]
    arity = 2 if kind in SPAN_KINDS else len(set(re.findall(r"\{(\d)\}", WRITTEN_CHECKS[kind]))) \
        if kind in WRITTEN_CHECKS else None
    if not all(names) or (arity is not None and len(names) != arity):
        raise ValueError("%s: check %r does not fit %s" % (rule.name, part, where))
    for n in names:
        if n not in param_names and not n.isdigit():
            raise ValueError("%s: check %r names %s, which %s does not take" % (rule.name, part, n, where))
    if kind in SPAN_KINDS:
        if reason:
            raise ValueError("%s: check %r does not fit %s" % (rule.name, part, where))
        end = notation.plus(*[test(n) for n in names])
        return Check("fits", [end, notation.minus_one(end)][:len(SPAN_KINDS[kind])], None, where, expression=True)
    if kind in WRITTEN_CHECKS:
        return Check("holds", [test(WRITTEN_CHECKS[kind].format(*names))], None, where, expression=True,
                     reason=reason.strip())
    arguments = (["self"] if NAMED_CHECKS[kind][1] else []) + names
    call = notation.Call(kind, NOTATION_CHECKS[kind], [test(a) for a in arguments])
    return Check("holds", [call], None, where, expression=True, reason=reason.strip())


def uses_named_checks(description):
    """Whether a slot of the module calls a named check (its generated code then includes
    their header): by its kind, or from a test."""
    calls = re.compile(r"\b(?:%s)\s*\(" % "|".join(NAMED_CHECKS))
    return any(part.partition(":")[0].strip() in NAMED_CHECKS or calls.search(part.partition(":")[2])
               for rule in description.classes.values() for text in (rule.checks or {}).values()
               for part in split_arguments(text, ";"))


def inert(rule, f):
    """The test that must be true before f reads the object (inert_unless), else nothing."""
    test = rule.inert_unless
    if not test or f.is_static or f.name == test:
        return []
    return [Check("inert", [test], where="%s(%s)" % (f.name, signature_types(f)))]


def for_conversion(cls, f):
    """The check of a floating geometry type's conversion to its int twin: QRectF::toRect."""
    twin = cls.name[:-1]
    # Qt names the conversion without the class's leading Q: QRectF::toRect.
    names = {"to" + twin}
    if twin.startswith("Q"):
        names.add("to" + twin[1:])
    if cls.name.endswith("F") and f.name in names and not f.params and typespell.referred(f.result) == twin:
        return [Check("fits", ["*theWrappedObject"], where="%s()" % f.name, expression=True)]
    return []


def rect_edges(x, y, w, h):
    """What must fit int for Qt to make QRect(x, y, w, h): each computed value, the ends past
    the rectangle and its far edges, all in qint64."""
    computed = [e for e in (x, y, w, h) if notation.is_computed(e)]
    term = lambda e: notation.Group(e, e.type) if notation.is_computed(e) else e
    return computed + [f(notation.plus(p, term(s))) for p, s in ((x, w), (y, h))
                       for f in (lambda e: e, notation.minus_one)]


def split_arguments(text, separator=","):
    """text split at the separators outside brackets."""
    out, depth, start = [], 0, 0
    for i, ch in enumerate(text):
        depth += {"(": 1, "[": 1, "{": 1, ")": -1, "]": -1, "}": -1}.get(ch, 0)
        if ch == separator and depth == 0:
            out.append(text[start:i].strip())
            start = i + 1
    return out + [text[start:].strip()]


def for_operator(cls, rule, f, params, free, siblings, ctx=None):
    """The description's checks of an operator, then those its declaration calls for.
    siblings: the class's operators, (function, declared outside the class)."""
    out = for_function(rule, f, params, ctx)
    where = "%s(%s)" % (f.name, signature_types(f, params))
    token = f.name[len("operator"):].strip()
    positions, fuzzy = _asserted_divisors(f, free, siblings)
    for i in positions:
        p = params[i]
        if typespell.referred(p.type) in FLOATING_TYPES and \
                not any(c.kind == "divisor" and p.name in c.names for c in out):
            out.append(Check("divisor", [p.name], where=where, fuzzy=fuzzy))
    if token in ARITHMETIC_TOKENS and is_int_geometry(cls) and (params or token == "-"):
        # Unary plus copies the value; every other form computes new coordinates.
        out.append(Check("overflow", [p.name for p in params], where=where, operator=token.rstrip("=")))
    return out


def _asserted_divisors(f, free, siblings):
    """The positions (among the operands after the object) of the divisors whose definition
    asserts on them, and whether an assertion is on fuzzy zero. x /= d is x = x / d: it takes
    the assertions of the matching "/"."""
    def own(g, g_free):
        return [i - 1 if g_free else i for i in getattr(g, "asserted", []) if i >= (1 if g_free else 0)]
    found = set(own(f, free))
    fuzzy = getattr(f, "asserted_fuzzy", False)
    if f.name == "operator/=":
        types = [p.type for p in (f.params[1:] if free else f.params)]
        for g, g_free in siblings:
            if g.name == "operator/" and [p.type for p in (g.params[1:] if g_free else g.params)] == types:
                found.update(own(g, g_free))
                fuzzy = fuzzy or g.asserted_fuzzy
    return sorted(found), fuzzy


def is_int_geometry(cls):
    """A value type (no virtual functions) made only of int fields: points, sizes,
    rectangles, margins. Its arithmetic is int arithmetic, whose overflow is undefined."""
    return bool(cls.fields) and all(x.type == "int" for x in cls.fields) and \
        not any(f.is_virtual for f in cls.functions)


def bytes_param(rule, f, kind="bytes"):
    """The `const char*` parameter that a "bytes" check turns into a QByteArray, so that
    the slot knows how many bytes Python gave (kind "buffer": the `char*` or `const char*`
    that Python passes as an object exposing its bytes); None for other functions."""
    text = text_for(rule, f)[1]
    for part in split_arguments(text or "", ";"):
        if part.partition(":")[0].strip() == kind:
            return part.partition(":")[2].split(",")[0].strip()
    return None
