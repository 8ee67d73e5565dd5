"""Argument checks a description asks for (class key "checks"): Qt only asserts on these
preconditions in debug builds, so the slot tests them and raises a Python error instead of
reading or writing out of bounds. A range error becomes IndexError whatever the slot's
result; a zero divisor becomes ZeroDivisionError, for which the slot returns PyObject*.
Calls Qt requires in pairs on a QObject (a model's begin and end calls) are recorded: the
opening slot ("opens") records its call once it has run (with a bool result, when it returned
true); the closing one ("closes:opener") raises RuntimeError unless that opener is the
innermost open call on the object. A call Qt allows only in some state of the object
("requires:isInteger", alternatives joined with "|") raises RuntimeError in any other."""
from ..bound import Check
from .core import signature_types

KINDS = {"index", "below", "within", "nonnegative", "count", "span", "range", "nonempty", "bytes", "divisor", "opens",
         "closes", "requires"}
# The kinds whose arguments name functions, not parameters.
PAIR_KINDS = {"opens", "closes"}
# The kinds that fail with a Python error of the slot's own rather than an exception.
PYTHON_ERROR_KINDS = {"divisor"}


def text_for(rule, f, params=None):
    """The signature of f and the check text the description gives for it (keyed by that
    signature or by the bare name); None when there is none."""
    sig = "%s(%s)" % (f.name, signature_types(f, params))
    return sig, rule.checks.get(sig, rule.checks.get(f.name))


def for_function(rule, f, params=None):
    """The checks made before calling f, in the order the description gives them."""
    params = f.params if params is None else params
    where, text = text_for(rule, f, params)
    if text is None:
        return []
    param_names = [p.name for p in params]
    out = []
    for part in text.split(";"):
        kind, _, args = part.strip().partition(":")
        if kind not in KINDS:
            raise ValueError("%s: unknown check %r for %s" % (rule.name, text, where))
        names = [a.strip() for a in args.split(",") if a.strip()]
        bound = names.pop() if kind == "within" else None
        if kind == "requires":
            tests = args.strip().split("|")
            if not all(t.isidentifier() for t in tests):
                raise ValueError("%s: check %r does not fit %s" % (rule.name, part.strip(), where))
            out.append(Check(kind, tests, None, where))
            continue
        if kind in PAIR_KINDS:
            if len(names) != (kind == "closes") or (kind == "opens" and f.result not in ("void", "bool")):
                raise ValueError("%s: check %r does not fit %s" % (rule.name, part.strip(), where))
            out.append(Check(kind, names or [f.name], None, where))
            continue
        for n in names:
            if n not in param_names and not n.isdigit():
                raise ValueError("%s: check %r names %s, which %s does not take" % (rule.name, part.strip(), n, where))
        out.append(Check(kind, names, bound, where))
    return out


def fails_in_python(checks):
    """The slot returns PyObject* so that it can fail with a Python error of its own."""
    return bool(checks) and checks[0].kind in PYTHON_ERROR_KINDS


def bytes_param(rule, f):
    """The `const char*` parameter that a "bytes" check turns into a QByteArray, so that
    the slot knows how many bytes Python gave; None for other functions."""
    text = text_for(rule, f)[1]
    if not text or text.partition(":")[0] != "bytes":
        return None
    return text.partition(":")[2].split(",")[0].strip()
