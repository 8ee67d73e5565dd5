"""The notation of a description's checks: a small language of tests, parsed into a model whose
every name the generator resolves when it generates (the emitter prints the C++, checktext.py).

    holds:0 <= first and first <= last and last < self.rowCount(parent)
    requires:not self.audioOutput() or not self.audioOutput().device().isNull()
    holds:orientation == Qt.Horizontal or orientation == Qt.Vertical

Operands: the function's parameters, `self` (the object called), integer literals, true, false, `null`, the
constants int.max, int.min and qint64.min, enum values named Scope.Key (QPageSize.Custom,
Qt.Horizontal), and members of these, called or read (`text.size()`, `attribs.stride`).
Operators: == != < <= > >= (not chained), + - * / << >>, unary -, and, or, not, parentheses.
Functions: max(a, b), abs(a), finite(a) (not infinite nor NaN), shell(self) (the object is one Python made), default(self) (the object
equals a default-made one), and the named checks of rules/checks.py called with their arguments
(`not application(self)`). Arithmetic is computed in qint64 (the emitter widens its left
operand) unless that operand is floating, so that a sum of ints cannot overflow in the test.

Anything else (strings, casts, lambdas of any capture list, loops, `->`, `::`, `&&`) does not
tokenize and is refused: a test that needs it is a named check."""
import re
from dataclasses import dataclass, field
from typing import List, Optional

from .. import typespell


class NotationError(ValueError):
    pass


# ---------------------------------------------------------------- the model
@dataclass
class Literal:
    text: str
    type: str = "int"


@dataclass
class Null:
    type: str = "std::nullptr_t"


@dataclass
class Constant:
    name: str                   # int.max, int.min, qint64.min
    type: str = "qint64"


@dataclass
class EnumValue:
    scope: str                  # the C++ scope: "Qt", "QPageSize", "QAccessible"
    key: str
    type: str = ""


@dataclass
class Parameter:
    name: str
    type: str


@dataclass
class Self:
    type: str                   # the class, as a pointer: the object called


@dataclass
class Member:
    target: object
    name: str
    args: Optional[list]        # None: a field read
    through_pointer: bool       # the target is a pointer
    protected_class: str = ""   # a protected member of the object: read through the access class of this class
    type: str = ""              # the result, "" when the generator cannot tell


@dataclass
class Call:
    """A named check (its compiled function, which the emitter calls) or a function of the notation
    (max, shell, default)."""
    name: str
    function: str               # the C++ function of a named check; "" for the notation's own
    args: list
    type: str = "bool"
    wide: bool = False          # abs: the argument is widened to qint64


@dataclass
class Unary:
    op: str                     # "not" or "-"
    operand: object
    type: str = ""


@dataclass
class Binary:
    op: str
    left: object
    right: object
    wide: bool = False          # arithmetic: the left operand is widened to qint64
    type: str = ""


@dataclass
class Group:
    inner: object
    type: str = ""


CONSTANTS = {"int.max": "int", "int.min": "int", "qint64.min": "qint64"}
COMPARISONS = {"==", "!=", "<", "<=", ">", ">="}
ARITHMETIC = {"+", "-", "*", "/"}
SHIFTS = {"<<", ">>"}
FLOATING = {"double", "float", "qreal"}
NOTATION_FUNCTIONS = {"max": 2, "abs": 1, "finite": 1, "shell": 1, "default": 1}
# The functions whose argument is the object.
OBJECT_FUNCTIONS = {"shell", "default"}

# Members of types the generator's class model lacks (Qt's containers and texts are templates
# or builtins it does not parse): what a check may call on them, with the result's type.
_SIZED = {"size": "qsizetype", "count": "qsizetype", "length": "qsizetype", "isEmpty": "bool", "isNull": "bool"}
KNOWN_MEMBERS = {
    "QString": _SIZED,
    "QByteArray": _SIZED,
    "QStringList": _SIZED,
    "QList": _SIZED,
    "QVariant": {"isValid": "bool", "isNull": "bool"},
    "QFileSelector": {"parent": "QObject*"},
}

_TOKEN = re.compile(r"\s*(?:(?P<number>\d+)|(?P<name>[A-Za-z_]\w*)|(?P<op><<|>>|==|!=|<=|>=|[<>+\-*/().,]))")


def tokenize(text):
    tokens, pos = [], 0
    text = text.rstrip()
    while pos < len(text):
        m = _TOKEN.match(text, pos)
        if not m:
            raise NotationError("%r is not of the check notation (at %r)" % (text, text[pos:].strip()[:20]))
        tokens.append(m.group("number") and ("number", m.group("number")) or
                      m.group("name") and ("name", m.group("name")) or ("op", m.group("op")))
        pos = m.end()
    return tokens


def base_type(t):
    """The class a type names: "const QList<QString>&" -> "QList", "QStandardItem*" -> "QStandardItem"."""
    t = typespell.referred(t or "").rstrip("*").strip()
    if t.startswith("const "):
        t = t[len("const "):]
    return t.split("<")[0].strip()


class Scope:
    """What the names of a check may be: the parameters of the function, the object called,
    the class model and the named checks."""

    def __init__(self, params, self_class="", model=None, named=None, access_class=""):
        self.params = {p.name: p.type for p in params}
        self.self_class = self_class
        self.model = model
        self.named = named or {}
        self.access_class = access_class

    # --- members
    def member(self, target, name, nargs):
        """(result type, protected) of the member of the target's class; an error names what is missing."""
        cls = base_type(target.type)
        if self.model is not None and cls in self.model.classes:
            for c in self.model.subclass_chain(cls):
                k = self.model.classes[c]
                if nargs is None:
                    found = next((x for x in k.fields if x.name == name and x.access != "private"), None)
                    if found:
                        return found.type, ""
                    continue
                for f in k.functions + list(getattr(k, "from_template", [])):
                    if f.name != name or f.access == "private" or f.kind != "method":
                        continue
                    required = sum(1 for p in f.params if p.default is None)
                    if required <= nargs <= len(f.params):
                        protected = f.access == "protected" and isinstance(target, Self)
                        if f.access == "protected" and not protected:
                            raise NotationError("%s::%s is protected: only the object's own may be called" % (c, name))
                        return f.result, protected
            raise NotationError("%s has no %s %s taking %s" % (
                cls, "field" if nargs is None else "member", name, "no arguments" if not nargs else "%d" % nargs))
        known = KNOWN_MEMBERS.get(cls)
        if known is None:
            raise NotationError("the generator knows no members of %s (%s)" % (cls or "this value", name))
        if name not in known or nargs != 0:
            raise NotationError("%s has no member %s the checks know (rules/notation.py, KNOWN_MEMBERS)" % (cls, name))
        return known[name], ""

    def enum_value(self, scope, key):
        if self.model is None:
            return ""
        home = self.model.classes.get(scope) or self.model.namespaces.get(scope)
        enums = list(home.enums) if home is not None else \
            [e for n, e in self.model.global_enums.items() if n == scope or n.startswith(scope + "::")]
        if home is None and not enums:
            raise NotationError("%s names no class, namespace or enum the headers declare" % scope)
        for e in enums:
            if any(k == key for k, _ in e.keys):
                return "%s::%s" % (scope, e.name) if e.name else scope
        raise NotationError("%s has no enum value %s" % (scope, key))


class _Parser:
    def __init__(self, text, scope):
        self.tokens = tokenize(text)
        self.at = 0
        self.scope = scope
        self.text = text

    def peek(self, value=None):
        if self.at >= len(self.tokens):
            return None
        t = self.tokens[self.at]
        return t if value is None or t[1] == value else None

    def take(self, value=None):
        t = self.peek(value)
        if t is None:
            raise NotationError("%r: expected %s" % (self.text, repr(value) if value else "more"))
        self.at += 1
        return t

    def parse(self):
        node = self.disjunction()
        if self.peek() is not None:
            raise NotationError("%r: unexpected %r" % (self.text, self.peek()[1]))
        return node

    def disjunction(self):
        node = self.conjunction()
        while self.peek("or"):
            self.take()
            node = Binary("or", node, self.conjunction(), type="bool")
        return node

    def conjunction(self):
        node = self.negation()
        while self.peek("and"):
            self.take()
            node = Binary("and", node, self.negation(), type="bool")
        return node

    def negation(self):
        if self.peek("not"):
            self.take()
            return Unary("not", self.negation(), "bool")
        return self.comparison()

    def comparison(self):
        node = self.shift()
        t = self.peek()
        if t and t[0] == "op" and t[1] in COMPARISONS:
            self.take()
            node = Binary(t[1], node, self.shift(), type="bool")
            t = self.peek()
            if t and t[0] == "op" and t[1] in COMPARISONS:
                raise NotationError("%r: comparisons do not chain; join them with and" % self.text)
        return node

    def shift(self):
        node = self.sum()
        while self.peek() and self.peek()[1] in SHIFTS:
            op = self.take()[1]
            right = self.sum()
            wide = not isinstance(node, Literal) or not isinstance(right, Literal) or int(right.text) >= 31
            node = Binary(op, node, right, wide and not _is_wide(node), type="qint64" if wide else "int")
        return node

    def sum(self):
        node = self.product()
        while self.peek() and self.peek()[1] in ("+", "-") and self.peek()[0] == "op":
            op = self.take()[1]
            node = _arithmetic(op, node, self.product())
        return node

    def product(self):
        node = self.unary()
        while self.peek("*") or self.peek("/"):
            op = self.take()[1]
            node = _arithmetic(op, node, self.unary())
        return node

    def unary(self):
        if self.peek("-"):
            self.take()
            operand = self.unary()
            return Unary("-", operand, operand.type)
        return self.postfix()

    def postfix(self):
        node = self.primary()
        while self.peek("."):
            self.take()
            name = self.take()
            if name[0] != "name":
                raise NotationError("%r: a member name follows '.'" % self.text)
            args = self.arguments() if self.peek("(") else None
            result, protected = self.scope.member(node, name[1], None if args is None else len(args))
            node = Member(node, name[1], args, typespell.is_pointer(node.type),
                          self.scope.access_class if protected else "", result)
        return node

    def arguments(self):
        self.take("(")
        args = []
        if not self.peek(")"):
            args.append(self.disjunction())
            while self.peek(","):
                self.take()
                args.append(self.disjunction())
        self.take(")")
        return args

    def primary(self):
        kind, value = self.take()
        if kind == "number":
            return Literal(value)
        if value == "(":
            inner = self.disjunction()
            self.take(")")
            return Group(inner, inner.type)
        if kind != "name" or value in ("and", "or", "not"):
            raise NotationError("%r: unexpected %r" % (self.text, value))
        if value == "null":
            return Null()
        if value in ("true", "false"):
            return Literal(value, "bool")
        if value == "self":
            if not self.scope.self_class:
                raise NotationError("%r: a static function or constructor has no self" % self.text)
            return Self(self.scope.self_class + "*")
        if value in self.scope.params:
            return Parameter(value, self.scope.params[value])
        if self.peek("("):
            return self.call(value)
        if self.peek("."):
            self.take()
            key = self.take()[1]
            if "%s.%s" % (value, key) in CONSTANTS:
                return Constant("%s.%s" % (value, key), CONSTANTS["%s.%s" % (value, key)])
            return EnumValue(value, key, self.scope.enum_value(value, key))
        raise NotationError("%r names %s, which is neither a parameter of the function nor self" % (self.text, value))

    def call(self, name):
        args = self.arguments()
        if name in NOTATION_FUNCTIONS:
            if len(args) != NOTATION_FUNCTIONS[name] or (name in OBJECT_FUNCTIONS and not isinstance(args[0], Self)):
                raise NotationError("%r: %s takes %s" % (self.text, name, "self" if name in OBJECT_FUNCTIONS else
                                                         "%d values" % NOTATION_FUNCTIONS[name]))
            if name == "abs":
                # The magnitude of the least int does not fit int: it is taken in qint64.
                wide = base_type(args[0].type) not in FLOATING and not _is_wide(args[0])
                return Call(name, "", args, "qint64", wide)
            return Call(name, "", args, args[0].type if name == "max" else "bool")
        if name in self.scope.named:
            return Call(name, self.scope.named[name], args)
        raise NotationError("%r calls %s, which is no named check (rules/checks.py, NAMED_CHECKS)" % (self.text, name))


def _is_wide(node):
    if isinstance(node, Group):
        return _is_wide(node.inner)
    return isinstance(node, Binary) and node.type == "qint64" and node.op in ARITHMETIC | SHIFTS or \
        isinstance(node, (Constant, Call)) and node.type == "qint64"


def _arithmetic(op, left, right):
    """left op right, computed in qint64 unless both are literals or the left is floating."""
    floating = base_type(left.type) in FLOATING or base_type(right.type) in FLOATING
    if floating:
        return Binary(op, left, right, False, "double")
    if isinstance(left, Literal) and isinstance(right, Literal):
        return Binary(op, left, right, False, "int")
    return Binary(op, left, right, not _is_wide(left), "qint64")


def parse(text, scope):
    """The model of a check's test; NotationError when the text is not of the notation or names
    something the scope lacks."""
    return _Parser(text, scope).parse()


def plus(left, right):
    """left + right as the notation computes it (the ends of spans and rectangles)."""
    return _arithmetic("+", left, right)


def minus_one(node):
    return _arithmetic("-", node, Literal("1"))


def is_computed(node):
    return isinstance(node, (Binary, Unary)) and node.op in ARITHMETIC | SHIFTS | {"-"}
