"""Whether Qt's own code tests a pointer parameter's null: the evidence rule 5 of
rules/pointers.py takes from Qt's sources, read once into the committed tables (nulltable.py).

A parameter has that evidence when

- its function's body tests the pointer before any use on every path that a null takes
  (`if (!p) return ...;` first, every use inside `if (p)`, `p ? p->x() : y`, `p && p->x()`):
  the body is followed as if the pointer were null, branch by branch, and any use of it on
  the way (a dereference, a store, a passing on, an assertion) means no evidence; comparing
  its value (`p == this`) and looking it up in a container (`items.indexOf(p)`, which only
  compares it) are no uses. A comparison with another pointer that may be null is no test of
  that other one: where they are equal (`if (o == d->widget)`, and after `if (o != d->widget)
  return;`) it holds the null too, and a use of it (`d->widget->palette()`) is a use of the
  null. Passing it on to another function is evidence only when every
  definition that call could reach (by name, argument position and pointee) tests it itself,
  following at most FORWARDING calls deep (`setCellWidget` -> `setIndexWidget`), or whose
  parameter the headers' declaration lets take a null (a null default, a clearing setter, a
  QObject's parent: `action->setDefaultWidget(widget)`, `child->setParent(viewport)`). Where the
  source declares the class of the call's object (a member's or a variable's type, `this`,
  `d_func()`, the caller's own class), the call reaches only the definitions of the nearest of
  that class and its bases defining the name and of the classes below it. What a function
  answers on every path the null takes (`return false;` after `if (!w)`) is its call's value
  there: `if (!d->checkWidget(w)) return;` takes the null no further;
- or its reference comment (`/*! ... */`) says what a null does ("If \\a before is
  \\nullptr, the action is appended", "isVisibleTo(0) is identical to isVisible()"), and no
  sentence about the parameter says it must not be null.

An assertion is no test: Qt's release build leaves it out. A virtual function gets the evidence
only when every definition of that name and those parameters in its class and the classes below
it has it, since Python's call runs the object's own reimplementation, or when those that do
not are of QObject classes declaring Q_OBJECT, whose objects the call tells by their meta object
and refuses the null (the evidence names them: read_by). A body an undecided preprocessor
condition reaches into gives none.
"""
import dataclasses
import re
from dataclasses import dataclass
from typing import Optional

from . import nulltable
from .qtsource import Configuration, SourceIndex, angle_start, matching, normal_type, opening, split_top

# How many calls passing the pointer on are followed, each into every definition they could reach
# (QTreeWidget::removeItemWidget -> setItemWidget -> QTreeWidgetPrivate::index -> QTreeModel::index).
FORWARDING = 3

NULLS = {"nullptr", "0", "NULL", "Q_NULLPTR"}
CASTS = {"static_cast", "const_cast", "reinterpret_cast", "dynamic_cast", "qobject_cast", "qgraphicsitem_cast"}
# Lookups of Qt's and the standard containers that compare (or hash) the pointer's value and
# never follow it, when no function of Qt's sources by that name takes the pointer.
LOOKUPS = {"indexOf", "lastIndexOf", "contains", "count", "removeAll", "removeOne", "remove", "value", "take",
           "find", "constFind", "key"}
# Qt's and the standard containers, whose lookups (LOOKUPS) only compare what they are given.
CONTAINERS = {"QList", "QVector", "QVarLengthArray", "QSet", "QHash", "QMultiHash", "QMap", "QMultiMap", "QStack",
              "QQueue", "QContiguousCache", "vector", "map", "set", "unordered_map", "unordered_set"}
# Pointers to an object of the class their template argument names.
SMART_POINTERS = {"QPointer", "QScopedPointer", "QSharedPointer", "QWeakPointer", "QExplicitlySharedDataPointer",
                  "QSharedDataPointer", "unique_ptr", "shared_ptr"}
# Calls that neither read nor test: the pointer is left unused.
UNUSED = {"Q_UNUSED"}
# Calls that end the program or leave what follows undefined: the null path must not reach one.
FATAL = {"qFatal", "Q_UNREACHABLE", "Q_UNREACHABLE_RETURN", "abort", "qt_assert", "qt_assert_x"}
# What a pointer compared with the null surely is not null as: the object itself, its public
# object, an address taken, a new object.
NOT_NULL = {"this", "q", "q_ptr", "q_func", "&", "new"}
# Assertions, left out of Qt's release build: one naming the pointer says it must not be null.
ASSERTS = {"Q_ASSERT", "Q_ASSERT_X", "Q_CHECK_PTR"}
_NOT_CALLS = {"if", "for", "while", "switch", "return", "sizeof", "alignof", "decltype", "noexcept", "catch",
              "throw", "case", "typeid", "Q_LIKELY", "Q_UNLIKELY", "bool"}
_NOT_TYPES = {"return", "new", "delete", "case", "else", "throw", "co_return", "goto", "emit", "Q_EMIT", "do"}
_ASSIGNMENTS = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<="}
_LOOPS = {"for", "foreach", "Q_FOREACH"}
_IDENTIFIER = re.compile(r"[A-Za-z_]\w*")


@dataclass
class Evidence:
    how: str           # "tested", "forwarded" or "documented"
    where: str         # file:line of the definition
    via: str = ""      # forwarded: the functions the pointer is passed on to
    # What the function answers on every path a null takes, as a truth value (`return false;`
    # after `if (!w)`), or None: a caller testing that answer knows the null's way past it.
    answers: Optional[bool] = None
    # Of a virtual function: the reimplementations below that read the null, each in a class
    # whose meta object names it, so that a call tells them at run time (QUrlModel::dropMimeData).
    read_by: tuple = ()

    def note(self):
        if self.how == "forwarded":
            text = "forwarded to %s, which tests it  %s" % (self.via, self.where)
        else:
            text = "%s  %s" % (self.how, self.where)
        return text + "".join(nulltable.read_by_note(r.qualified, r.where) for r in self.read_by)


class Unsafe(Exception):
    """A use of the null pointer on its path (the message says which)."""


class Reader:
    """Asks the source index whether a definition tests a parameter; bases(name) gives the
    classes a pointee converts to (the model's, else none); declared(definition, position) why
    the headers' declaration of the definition lets the parameter take a null (a null default, a
    clearing setter, a QObject's parent: the rules 1-3 of rules/pointers.py), else None."""

    def __init__(self, index, bases=lambda name: [name], declared=lambda definition, position: None):
        self.index = index
        self.bases = bases
        self.declared = declared
        self._memo = {}
        self._reading = []     # the definitions and positions being read, outermost first
        self._assumed = []     # per reading, those further up its evidence relies on

    def evidence(self, definition, position, depth=0):
        key = (id(definition), position, depth)
        if key in self._memo:
            return self._memo[key]
        reading = (id(definition), position)
        self._reading.append(reading)
        self._assumed.append(set())
        try:
            found = self._evidence(definition, position, depth)
        finally:
            self._reading.pop()
            assumed = self._assumed.pop() - {reading}
        if assumed and self._assumed:
            # Evidence that holds only if a function further up tests the pointer: kept for
            # that reading alone.
            self._assumed[-1] |= assumed
        else:
            self._memo[key] = found
        return found

    def reading(self, definition, position):
        """Whether the definition's parameter is being read further up: a call back into it
        passes the null the way being read already, so it adds no use of its own (taken as
        an assumption, which the reading further up decides)."""
        reading = (id(definition), position)
        if reading in self._reading:
            self._assumed[-1].add(reading)
            return True
        return False

    def _evidence(self, definition, position, depth):
        param = definition.params[position]
        if param.pointee is None:
            return None
        if param.name and not definition.uncertain:
            path = NullPath(self, definition, position, depth)
            if path.safe():
                return Evidence("forwarded" if path.forwarded else "tested", definition.where,
                                ", ".join(sorted(path.forwarded)), path.answer())
        if documented(definition, position):
            return Evidence("documented", definition.where)
        return None

    def why_not(self, definition, position):
        """What stops the body's evidence (for reports)."""
        if definition.uncertain:
            return "an undecided preprocessor condition"
        path = NullPath(self, definition, position, 0)
        return None if path.safe() else path.reason

    def compatible(self, a, b):
        return a == b or "void" in (a, b) or a in self.bases(b) or b in self.bases(a)


class NullPath:
    """The statements a null pointer passes, read for any use of it."""

    def __init__(self, reader, definition, position, depth):
        self.reader = reader
        self.definition = definition
        param = definition.params[position]
        self.pointee = {param.name: param.pointee}
        self.sure = {param.name}       # names that hold the null here
        self.maybe = {param.name}      # names that may hold it: every use of them counts
        # Expressions compared equal to the null (`d->widget` of `o == d->widget`), as token
        # tuples, and the name standing for each where it holds the null (collapse()).
        self.aliases = {}
        self.depth = depth
        self.forwarded = set()
        self.reason = None
        self.answers = set()           # the truth values of what the null path returns (None: unknown)

    def safe(self):
        body = self.definition.body
        try:
            if "goto" in body:
                raise Unsafe("a goto")
            for initializer in split_top(self.definition.initializers):
                self.value(initializer)
            if self.statements(body, 0, len(body)):
                self.answers.add(None)
            return True
        except Unsafe as e:
            self.reason = str(e)
            return False

    def answer(self):
        """The truth value every return on the null path gives, else None."""
        return next(iter(self.answers)) if len(self.answers) == 1 else None

    # --- statements ------------------------------------------------------------------------
    def statements(self, toks, i, end):
        """Reads the statements from i to end; whether the null path can leave them at the end."""
        reachable = True
        while i < end:
            t = toks[i]
            if t in ("case", "default"):
                i = _colon(toks, i, end) + 1
                reachable = True
                continue
            if _IDENTIFIER.fullmatch(t) and i + 1 < end and toks[i + 1] == ":" and t not in NULLS:
                i += 2
                reachable = True
                continue
            i, falls = self.statement(toks, i, end, reachable)
            reachable = reachable and falls
        return reachable

    def statement(self, toks, i, end, check):
        """Reads one statement (checked when the null path reaches it): (next index, whether
        the path goes on after it)."""
        t = toks[i]
        if t == "{":
            close = matching(toks, i)
            return close + 1, self.scoped(lambda: self.statements(toks, i + 1, close)) if check else True
        if t == ";":
            return i + 1, True
        if t == "if":
            j = i + 1
            if toks[j] == "constexpr":
                j += 1
            close = matching(toks, j)
            condition = toks[j + 1:close]
            then_end, _ = self.statement(toks, close + 1, end, False)
            else_at = then_end if then_end < end and toks[then_end] == "else" else None
            after = self.statement(toks, else_at + 1, end, False)[0] if else_at is not None else then_end
            if not check:
                return after, True
            parts = _split(condition, ";")
            saved = self.scope()
            if len(parts) == 2:
                self.value(parts[0])
            value = self.value(parts[-1])
            equal = {truth: self.equal_to_null(parts[-1], truth) for truth in (True, False)}
            falls = {True: False, False: False}
            if value is not False:
                falls[True] = self.scoped(lambda: self.as_null(
                    equal[True], lambda: self.statement(toks, close + 1, end, True)[1]))
            if value is not True:
                falls[False] = self.scoped(lambda: self.as_null(
                    equal[False], lambda: self.statement(toks, else_at + 1, end, True)[1])) \
                    if else_at is not None else True
            self.restore(saved)
            # Past the statement, what a branch the path leaves it by compared equal to the null
            # holds it (surely when that branch is the only way on).
            for truth in (True, False):
                if falls[truth]:
                    names = self.alias_names(equal[truth])
                    self.maybe |= names
                    if not falls[not truth]:
                        self.sure |= names
            return after, falls[True] or falls[False]
        if t in _LOOPS or (t == "while"):
            close = matching(toks, i + 1)
            header = toks[i + 2:close]
            body_end, _ = self.statement(toks, close + 1, end, False)
            if check:
                saved = self.scope()
                runs = True
                if t == "while":
                    runs = self.value(header) is not False
                elif t == "for" and len(_split(header, ";")) == 3:
                    init, condition, step = _split(header, ";")
                    self.value(init)
                    runs = (self.value(condition) if condition else None) is not False
                    if runs:
                        self.scoped(lambda: self.statement(toks, close + 1, end, True))
                        self.value(step)
                    runs = False
                else:
                    self.value(_range_of(header))
                if runs:
                    self.scoped(lambda: self.statement(toks, close + 1, end, True))
                self.restore(saved)
            return body_end, True
        if t == "forever":
            body_end, _ = self.statement(toks, i + 1, end, False)
            if check:
                self.scoped(lambda: self.statement(toks, i + 1, end, True))
            return body_end, True
        if t == "do":
            body_end, _ = self.statement(toks, i + 1, end, False)
            close = matching(toks, body_end + 1)
            if check:
                self.scoped(lambda: self.statement(toks, i + 1, end, True))
                self.value(toks[body_end + 2:close])
            return close + 2, True
        if t == "switch":
            close = matching(toks, i + 1)
            body_end, _ = self.statement(toks, close + 1, end, False)
            if check:
                self.value(toks[i + 2:close])
                self.scoped(lambda: self.statements(toks, close + 2, body_end - 1) if toks[close + 1] == "{"
                            else self.statement(toks, close + 1, end, True))
            return body_end, True
        if t in ("try", "QT_TRY"):
            block_end, _ = self.statement(toks, i + 1, end, False)
            if check:
                self.scoped(lambda: self.statement(toks, i + 1, end, True))
            j = block_end
            while j < end and toks[j] in ("catch", "QT_CATCH"):
                close = matching(toks, j + 1)
                handler_end, _ = self.statement(toks, close + 1, end, False)
                if check:
                    self.scoped(lambda: self.statement(toks, close + 1, end, True))
                j = handler_end
            return j, True
        if t in ("break", "continue"):
            return _statement_end(toks, i, end), False
        if t in ("return", "co_return", "throw"):
            j = _statement_end(toks, i, end)
            if check:
                expression = toks[i + 1:j - 1]
                if self.is_null(self.collapse(expression)):
                    self.answers.add(False)
                elif self.mentions(expression):
                    self.answers.add(self.value(expression))
                else:
                    self.answers.add(_truth(expression))
            return j, False
        # A macro that loops (Q_FOREACH spelled otherwise): a call followed by a block.
        if _IDENTIFIER.fullmatch(t) and i + 1 < end and toks[i + 1] == "(":
            close = matching(toks, i + 1)
            if close + 1 < end and toks[close + 1] == "{" and t not in FATAL:
                body_end = matching(toks, close + 1) + 1
                if check:
                    self.value(toks[i + 2:close])
                    self.scoped(lambda: self.statement(toks, close + 1, end, True))
                return body_end, True
        j = _statement_end(toks, i, end)
        if check:
            expression = toks[i:j - 1] if toks[j - 1] == ";" else toks[i:j]
            if expression and expression[0] in FATAL:
                raise Unsafe("%s on the null path" % expression[0])
            if expression and expression[0] in ASSERTS:
                if self.mentions(expression):
                    raise Unsafe("asserted: %s" % " ".join(expression))
                return j, True
            self.value(expression)
        return j, True

    def scope(self):
        return set(self.sure), set(self.maybe)

    def restore(self, saved):
        self.sure &= saved[0]
        self.maybe |= saved[1]

    def scoped(self, walk):
        saved = self.scope()
        result = walk()
        self.restore(saved)
        return result

    def equal_to_null(self, condition, truth):
        """The expressions the condition shows equal to the null where it has the truth value:
        the other side of `p == x` (true; of each part joined by &&) or of `p != x` (false; of
        each part joined by ||), unless x is a null literal or surely no null (`this`, `&v`)."""
        operator, joined = ("==", "&&") if truth else ("!=", "||")
        found = []
        for part in _split(_unparenthesized(self.collapse(condition)), joined):
            part = _unparenthesized(part)
            k = _first(part, {operator})
            if k is None or _first(part[k + 1:], {"==", "!="}) is not None:
                continue
            left, right = _unparenthesized(part[:k]), _unparenthesized(part[k + 1:])
            for mine, other in ((left, right), (right, left)):
                if self.is_null(mine) and other and _truth(other) is None and not self.mentions(other) and \
                        other[0] not in NOT_NULL and not other[0].startswith(('"', "'")):
                    found.append(tuple(other))
        return found

    def alias_names(self, expressions):
        return {self.aliases.setdefault(e, "<%s>" % " ".join(e)) for e in expressions}

    def as_null(self, expressions, walk):
        """walk() where each of the expressions holds the null: every use of it is a use of the
        null, and passing it on passes the null."""
        names = self.alias_names(expressions) - self.maybe
        self.sure |= names
        self.maybe |= names
        try:
            return walk()
        finally:
            self.sure -= names
            self.maybe -= names

    def aliased(self, toks):
        """toks with each expression that may hold the null (aliases) replaced by its name."""
        active = sorted(((e, n) for e, n in self.aliases.items() if n in self.maybe), key=lambda a: -len(a[0]))
        if not active:
            return toks
        out, i = [], 0
        while i < len(toks):
            for e, name in active:
                k = len(e)
                if tuple(toks[i:i + k]) == e and (i == 0 or toks[i - 1] not in (".", "->", "::")) and \
                        (i + k == len(toks) or toks[i + k] not in ("::", "(")):
                    out.append(name)
                    i += k
                    break
            else:
                out.append(toks[i])
                i += 1
        return out

    # --- expressions -----------------------------------------------------------------------
    def value(self, toks):
        """Checks an expression on the null path: its truth value there (True, False, or None
        when it does not follow from the null), or Unsafe."""
        toks = _unparenthesized(self.collapse(toks))
        if not self.mentions(toks):
            return None
        parts = _split(toks, ",")
        if len(parts) > 1:
            for part in parts[:-1]:
                self.value(part)
            return self.value(parts[-1])
        k = _first(toks, _ASSIGNMENTS)
        if k is not None:
            return self.assignment(toks[:k], toks[k], toks[k + 1:])
        q = _first(toks, {"?"})
        if q is not None:
            c = _colon(toks, q, len(toks))
            condition = self.value(toks[:q])
            a = self.scoped(lambda: self.as_null(self.equal_to_null(toks[:q], True), lambda: self.value(
                toks[q + 1:c]))) if condition is not False else None
            b = self.scoped(lambda: self.as_null(self.equal_to_null(toks[:q], False), lambda: self.value(
                toks[c + 1:]))) if condition is not True else None
            if condition is True:
                return a
            if condition is False:
                return b
            return a if a == b else None
        for operator, stops in (("||", True), ("&&", False)):
            parts = _split(toks, operator)
            if len(parts) > 1:
                # Each part is read where the ones before it did not decide: what they compared
                # equal to the null holds it there.
                def read(k):
                    v = self.value(parts[k])
                    if v is stops or k + 1 == len(parts):
                        return v
                    rest = self.as_null(self.equal_to_null(parts[k], not stops), lambda: read(k + 1))
                    return rest if rest is stops or v is not None else None
                return read(0)
        if toks[0] == "!":
            v = self.value(toks[1:])
            return None if v is None else not v
        if toks[0] in ("Q_LIKELY", "Q_UNLIKELY", "bool") and len(toks) > 2 and toks[1] == "(" and \
                matching(toks, 1) == len(toks) - 1:
            return self.value(toks[2:-1])
        if self.is_null(toks):
            return False
        for operator in ("==", "!="):
            k = _first(toks, {operator})
            if k is not None:
                left, right = toks[:k], toks[k + 1:]
                if (self.is_null(left) and _is_null_literal(right)) or (self.is_null(right) and _is_null_literal(left)):
                    return operator == "=="
                for side in (left, right):
                    if not self.is_null(side):
                        self.check(side)
                return None
        return self.check(toks)

    def assignment(self, left, operator, right):
        right_c = _unparenthesized(self.collapse(right))
        if self.mentions(left):
            if len(left) == 1 and operator == "=":
                name = left[0]
                if not (len(right_c) == 1 and right_c[0] in NULLS) and not self.is_null(right_c):
                    self.value(right)
                    self.sure.discard(name)
                return None
            raise Unsafe("it is changed through: %s" % " ".join(left))
        if self.is_null(right_c):
            if operator == "=" and _declares(left):
                name = left[-1]
                self.sure.add(name)
                self.maybe.add(name)
                self.pointee[name] = _declared_pointee(left) or self.pointee.get(right_c[0])
                return False
            raise Unsafe("it is stored: %s" % " ".join(left))
        v = self.value(right)
        if operator == "=" and _declares(left):
            # A new name of that spelling no longer holds the pointer.
            self.sure.discard(left[-1])
        return v if operator == "=" else None

    def check(self, toks):
        """Every mention of the pointer in toks is a test, a comparison, or an argument passed
        to functions that test it."""
        i = 0
        while i < len(toks):
            t = toks[i]
            if t in ("(", "[", "{"):
                close = matching(toks, i)
                inner = toks[i + 1:close]
                if t == "(":
                    callee = _callee(toks, i)
                    if callee in ASSERTS:
                        if self.mentions(inner):
                            raise Unsafe("asserted: %s" % " ".join(toks[i - 1:close + 1]))
                    elif callee == "?":
                        if self.mentions(inner):
                            raise Unsafe("passed to a call through a pointer: %s" % " ".join(toks[:close + 1]))
                    elif callee is not None:
                        args = _split(inner, ",") if inner else []
                        answers = set()
                        for k, arg in enumerate(args):
                            if self.is_null(_unparenthesized(self.collapse(arg))):
                                reaches = self.reaches(toks, i - 1) if toks[i - 1] == callee else None
                                answers.add(self.forward(callee, k, len(args), arg, reaches))
                            else:
                                self.value(arg)
                        answers.discard(None)
                        if close == len(toks) - 1 and len(answers) == 1 and _is_receiver(toks[:i - 1]):
                            # The whole expression is the call: its answer to the null.
                            return answers.pop()
                    else:
                        self.value(inner)
                elif t == "[":
                    lambda_ = i == 0 or not (_IDENTIFIER.fullmatch(toks[i - 1]) or toks[i - 1] in (")", "]"))
                    if lambda_ and self.mentions(toks[i:]):
                        raise Unsafe("a lambda may keep it")
                    if i > 0 and self.is_name(toks, i - 1):
                        raise Unsafe("it is indexed")
                    if self.is_null(self.collapse(inner)):
                        raise Unsafe("it is a key: %s" % " ".join(toks[max(0, i - 3):close + 1]))
                    self.value(inner)
                elif self.mentions(inner):
                    raise Unsafe("it is in braces: %s" % " ".join(toks[max(0, i - 3):close + 1]))
                i = close + 1
                continue
            if self.is_name(toks, i):
                before = toks[i - 1] if i else ""
                after = toks[i + 1] if i + 1 < len(toks) else ""
                if not (before == "!" or before in ("==", "!=") or after in ("==", "!=")):
                    raise Unsafe("used: %s" % " ".join(toks[max(0, i - 4):i + 4]))
            i += 1
        return None

    def forward(self, callee, position, count, arg, reaches=None):
        """The pointer passed on as an argument: every function the call could reach tests it
        (of the definitions by that name, those of the classes `reaches` gives, where any is).
        Returns what they all answer to the null (Evidence.answers), or None."""
        if callee in UNUSED:
            return None
        if callee in FATAL:
            raise Unsafe("%s on the null path" % callee)
        if reaches == LOOKUP and callee in LOOKUPS:
            return None
        pointee = _cast_pointee(arg) or self.pointee.get(_unparenthesized(self.collapse(arg))[0])
        reader = self.reader
        candidates = [d for d in reader.index.by_name.get(callee, []) if len(d.params) >= count and
                      d.params[position].pointee is not None and
                      (pointee is None or reader.compatible(d.params[position].pointee, pointee))]
        if reaches and reaches != LOOKUP:
            candidates = [d for d in candidates if _class_of(d.qualified) in reaches or
                          _class_of(d.qualified) not in reader.index.classes] or candidates
        if not candidates:
            if callee in LOOKUPS:
                return None
            raise Unsafe("passed to %s, whose definition is not read" % callee)
        if self.depth >= FORWARDING:
            raise Unsafe("passed to %s, beyond the calls followed" % callee)
        # A call back into a definition being read adds no use of its own, but it is no
        # evidence either: some other definition the call reaches must test the pointer.
        read = [d for d in candidates if not reader.reading(d, position)]
        if not read:
            raise Unsafe("passed to %s, of which only the definitions being read are found" % callee)
        answers = set()
        for d in read:
            evidence = reader.evidence(d, position, self.depth + 1)
            if evidence is not None:
                answers.add(evidence.answers)
                self.forwarded.add(d.qualified)
                continue
            # A parameter the headers declare taking a null is Qt's to handle, as a Python None
            # given to it is (`action->setDefaultWidget(widget)`, `child->setParent(viewport)`).
            declared = reader.declared(d, position)
            if not declared:
                raise Unsafe("passed to %s (%s), which does not test it" % (d.qualified, d.where))
            answers.add(None)
            self.forwarded.add("%s (%s)" % (d.qualified, declared))
        # A call back into a definition being read answers what that reading finds: unknown.
        return answers.pop() if len(answers) == 1 and len(read) == len(candidates) else None

    # --- whose function a call calls ----------------------------------------------------------
    def reaches(self, toks, k):
        """The classes whose definitions of the function named at toks[k] the call can reach: of
        the object's class (`d->stack->indexOf(w)`, `insertWidget(...)` in a member function),
        the nearest that defines the name, it or a base, and the classes below it; of a class
        named (`QLayout::addChildWidget(w)`), that nearest one alone. LOOKUP for a container's
        function, None where the class is unknown."""
        index = self.reader.index
        name = toks[k]
        before = toks[k - 1] if k > 0 else ""
        if before in ("->", "."):
            cls = self.class_of(toks, k - 2)
            if cls in CONTAINERS:
                return LOOKUP
            return _reachable(index, cls, name, True) if cls in index.classes else None
        if before == "::":
            scope = toks[k - 2] if k > 1 else ""
            return _reachable(index, scope, name, False) if scope in index.classes else None
        own = _class_of(self.definition.qualified)
        if own not in index.classes:
            return None
        # A member of the class or its bases hides any other function of that name.
        return _reachable(index, own, name, True) or None

    def class_of(self, toks, end):
        """The class of the object the expression ending at toks[end] gives, or None: a name
        declared in the function, a data member (`d->stack`), this, `d_func()`, `q_func()`."""
        index = self.reader.index
        own = _class_of(self.definition.qualified)
        if end < 0:
            return None
        t = toks[end]
        if t == ")":
            start = opening(toks, end)
            called = toks[start - 1] if start > 0 and start + 1 == end else ""
            if called == "d_func" and own:
                return _known(index, own + "Private")
            if called == "q_func" and own and own.endswith("Private"):
                return _known(index, own[:-len("Private")])
            return None
        if not _IDENTIFIER.fullmatch(t):
            return None
        before = toks[end - 1] if end > 0 else ""
        if before in ("->", "."):
            holder = self.class_of(toks, end - 2)
            return _class_of_type(index.member_type(holder, t)) if holder else None
        if before == "::":
            return None
        if t == "this":
            return own
        declared = _declared_classes(self.definition, t)
        if declared:
            return declared.pop() if len(declared) == 1 else None
        return _class_of_type(index.member_type(own, t)) if own else None

    # --- names -----------------------------------------------------------------------------
    def mentions(self, toks):
        toks = self.aliased(toks)
        return any(self.is_name(toks, i) for i in range(len(toks)))

    def is_name(self, toks, i):
        """Whether toks[i] names the pointer (not a member or a scope of that spelling)."""
        if toks[i] not in self.maybe:
            return False
        if i > 0 and toks[i - 1] in (".", "->", "::"):
            return False
        return not (i + 1 < len(toks) and toks[i + 1] == "::")

    def is_null(self, toks):
        """Whether toks is the pointer itself, a name surely holding it."""
        toks = _unparenthesized(toks)
        return len(toks) == 1 and toks[0] in self.sure

    def collapse(self, toks):
        """toks with each cast of the pointer, and each parenthesis around it, replaced by the
        pointer: a cast of null is null."""
        toks = self.aliased(toks)
        out, i = [], 0
        while i < len(toks):
            if toks[i] == "(" and (i == 0 or not _IDENTIFIER.fullmatch(toks[i - 1]) or toks[i - 1] == "return"):
                end = matching(toks, i)
                inner = _unparenthesized(self.collapse(toks[i + 1:end]))
                if len(inner) == 1 and inner[0] in self.maybe:
                    out.append(inner[0])
                    i = end + 1
                    continue
            if toks[i] in CASTS and i + 1 < len(toks) and toks[i + 1] == "<":
                close = _angle_end(toks, i + 1)
                if close is not None and close + 1 < len(toks) and toks[close + 1] == "(":
                    end = matching(toks, close + 1)
                    inner = _unparenthesized(self.collapse(toks[close + 2:end]))
                    if len(inner) == 1 and inner[0] in self.maybe:
                        out.append(inner[0])
                        i = end + 1
                        continue
            out.append(toks[i])
            i += 1
        return out


def documented(definition, position):
    """The sentence of the definition's reference comment that says what a null of the
    parameter does, unless one says it must not be null; else None."""
    name = definition.params[position].name
    text = definition.doc
    if not text or not name:
        return None
    text = re.sub(r"\\(?:code|badcode)\b.*?\\endcode", " ", text, flags=re.S)
    text = re.sub(r"\\snippet[^\n]*", " ", text)
    text = re.sub(r"^\s*/\*!|\*/\s*$", "", text)
    sentences = re.split(r"(?<=[.!?])\s+(?=[A-Z\\])|\n\s*\n", text)
    sentences = [re.sub(r"\s+", " ", s) for s in sentences]
    null = r"(?:a\s+)?(?:\\nullptr|\\c\s*\{?(?:nullptr|null|NULL|0)\}?|nullptr|null|NULL|0|null\s+pointer)\b"
    a = r"(?:the\s+)?\\a\s+%s\b(?:\s+(?:parameter|argument|pointer))?" % re.escape(name)
    says = [re.compile(r"\b(?:[Ii]f|[Ww]hen|[Uu]nless|[Ww]here)\s+%s\s+(?:is|was)\s+(?:not\s+|non-?|not-)?%s" % (a, null)),
            re.compile(r"%s\s+(?:can|may|might)\s+(?:also\s+)?be\s+%s" % (a, null))]
    forbids = re.compile(r"\b(?:must|should|cannot|can\s*not|may\s+not|must\s+never|shall\s+not)\s+(?:not\s+)?be\s+%s|"
                         r"\bmust\s+(?:be|point\s+to)\s+(?:a\s+)?(?:valid|non-?null|existing)|undefined|crash" % null)
    about = [s for s in sentences if re.search(r"\\a\s+%s\b" % re.escape(name), s)]
    if any(forbids.search(s) for s in about):
        return None
    for s in about:
        if any(p.search(s) for p in says):
            return s.strip()
    short = definition.name
    for m in re.finditer(r"\b%s\(([^()]*)\)" % re.escape(short), text):
        args = [x.strip() for x in m.group(1).split(",")]
        if len(args) > position and re.fullmatch(r"(?:\\c\s*)?(?:\\nullptr|nullptr|0|NULL|Q_NULLPTR)", args[position]):
            return m.group(0)
    return None


# What reaches() gives for a container's function: a lookup.
LOOKUP = "lookup"


def _class_of(qualified):
    """The last name of the class a qualified function name is a member of, or None."""
    scopes = qualified.split("::")
    return scopes[-2] if len(scopes) > 1 else None


def _reachable(index, cls, name, below):
    """The classes whose function of that name a call on an object of the class reaches: the
    nearest of it and its bases that defines the name, and (below) every class below it."""
    defining = {_class_of(d.qualified) for d in index.by_name.get(name, [])}
    nearest = next((c for c in index.ancestors(cls) if c in defining), None)
    if nearest is None:
        return set()
    return {nearest} | (index.descendants(cls) if below else set())


def _known(index, name):
    return name if name in index.classes else None


def _class_of_type(type_tokens):
    """The class an object of the type is or points to (`QStackedLayout *`: QStackedLayout,
    `QPointer<QWidget>`: QWidget, `QList<T>`: QList), or None."""
    if not type_tokens:
        return None
    words = [t for t in type_tokens if t not in ("const", "volatile", "mutable", "static", "typename", "struct",
                                                 "class")]
    if "<" in words:
        k = words.index("<")
        outer = words[k - 1] if k else None
        if outer in SMART_POINTERS:
            inner = [t for t in words[k + 1:] if _IDENTIFIER.fullmatch(t)]
            return inner[0] if inner else None
        return outer if outer and _IDENTIFIER.fullmatch(outer) else None
    names = [t for t in words if _IDENTIFIER.fullmatch(t)]
    return names[-1] if names and names[-1] not in ("auto", "void") else None


def _declared_classes(definition, name):
    """The classes the parameters and declarations of the name in the definition give it
    (`Q_D(QTabWidget)`: d is a QTabWidgetPrivate); several where it is declared more than once."""
    found = set()
    for p in definition.params:
        if p.name == name:
            found.add(_class_of_type(p.type.split()))
    body = definition.body
    for j, t in enumerate(body):
        if t in ("Q_D", "Q_Q") and j + 2 < len(body) and body[j + 1] == "(" and name == t[-1].lower():
            words = [w for w in body[j + 2:matching(body, j + 1)] if _IDENTIFIER.fullmatch(w) and w != "const"]
            if words:
                found.add(words[-1] + "Private" if t == "Q_D" else words[-1])
        elif t == name and j + 1 < len(body) and body[j + 1] in ("=", ";", "(", "{", ":", ",", ")"):
            k = j - 1
            while k >= 0 and body[k] in ("*", "&", "&&", "const"):
                k -= 1
            if k >= 0 and body[k] == ">":
                k = angle_start(body, k) - 1
            if k < 0 or not _IDENTIFIER.fullmatch(body[k]) or body[k] in _NOT_TYPES or body[k] in _NOT_CALLS:
                continue
            first = k
            while first >= 2 and body[first - 1] == "::" and _IDENTIFIER.fullmatch(body[first - 2]):
                first -= 2
            while first >= 1 and body[first - 1] in ("const", "static", "volatile", "constexpr"):
                first -= 1
            opened = body[first - 1] if first else "{"
            if opened in (";", "{", "}") or (opened == "(" and first >= 2 and body[first - 2] in _LOOPS | {"if",
                                                                                                        "switch"}):
                found.add(_class_of_type(body[first:j]))
    return found


def _truth(toks):
    """The truth value of a literal (`false`, `nullptr`, `-1`), else None."""
    toks = _unparenthesized(toks)
    if toks in (["true"], ["false"]):
        return toks == ["true"]
    if _is_null_literal(toks):
        return False
    if toks and toks[0] == "-":
        toks = toks[1:]
    if len(toks) == 1 and re.fullmatch(r"\d+[uUlL]*", toks[0]):
        return int(re.sub(r"[uUlL]", "", toks[0])) != 0
    return None


def _is_receiver(toks):
    """Whether toks, before a called name, only say whose function it is (`d->`, `this->`,
    `d_func()->`, `QLayout::`, `a.b->`): nothing applies to the call's answer."""
    i = 0
    while i < len(toks):
        t = toks[i]
        if t == "(" and i > 0 and _IDENTIFIER.fullmatch(toks[i - 1]):
            i = matching(toks, i) + 1
            continue
        if not (_IDENTIFIER.fullmatch(t) or t in ("->", ".", "::")):
            return False
        i += 1
    return True


def _is_null_literal(toks):
    toks = _unparenthesized(toks)
    return len(toks) == 1 and toks[0] in NULLS


def _split(toks, separator):
    """toks split at the separator outside brackets (angle brackets are comparisons here)."""
    parts, current, depth = [], [], 0
    for t in toks:
        if t in ("(", "[", "{"):
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
        if t == separator and depth == 0:
            parts.append(current)
            current = []
        else:
            current.append(t)
    parts.append(current)
    return parts


def _first(toks, operators):
    depth = 0
    for k, t in enumerate(toks):
        if t in ("(", "[", "{"):
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
        elif depth == 0 and t in operators:
            if t == "=" and k > 0 and toks[k - 1] == "operator":
                continue
            return k
    return None


def _colon(toks, i, end):
    """The index of the ':' ending a case label or matching the '?' at i."""
    depth, pending = 0, 0
    for k in range(i, end):
        t = toks[k]
        if t in ("(", "[", "{"):
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
        elif depth == 0 and t == "?" and k != i:
            pending += 1
        elif depth == 0 and t == ":":
            if pending == 0:
                return k
            pending -= 1
    return end - 1


def _statement_end(toks, i, end):
    """The index after the ';' ending the statement at i (braces of lambdas inside)."""
    k = i
    while k < end:
        t = toks[k]
        if t in ("(", "[", "{"):
            k = matching(toks, k)
        elif t == ";":
            return k + 1
        k += 1
    return end


def _unparenthesized(toks):
    while len(toks) >= 2 and toks[0] == "(" and matching(toks, 0) == len(toks) - 1:
        toks = toks[1:-1]
    return toks


def _angle_end(toks, i):
    depth = 0
    for k in range(i, len(toks)):
        if toks[k] == "<":
            depth += 1
        elif toks[k] == ">":
            depth -= 1
            if depth == 0:
                return k
        elif toks[k] in (";", "{", "}"):
            return None
    return None


def _callee(toks, i):
    """The name of the function the parenthesis at i calls, or None (a parenthesized expression):
    `f(`, `d->f(`, `Base::f(`, `f<T>(`, `new T(` and `T name(` (a constructor of T)."""
    k = i - 1
    if k < 0:
        return None
    if toks[k] in (")", "]"):
        return "?"
    if toks[k] == ">":
        k = angle_start(toks, k) - 1
        if k < 0:
            return None
    name = toks[k]
    if not _IDENTIFIER.fullmatch(name) or name in _NOT_CALLS:
        return None
    before = toks[k - 1] if k > 0 else ""
    if (_IDENTIFIER.fullmatch(before) and before not in _NOT_TYPES) or before == ">":
        # A declaration `T name(args)`: T's constructor.
        j = angle_start(toks, k - 1) - 1 if before == ">" else k - 1
        return toks[j] if j >= 0 and _IDENTIFIER.fullmatch(toks[j]) else name
    return name


def _cast_pointee(arg):
    """The class a cast of the argument points to (static_cast<QWidget *>(w): QWidget), else None."""
    arg = _unparenthesized(arg)
    if len(arg) > 2 and arg[0] in CASTS and arg[1] == "<":
        close = _angle_end(arg, 1)
        if close is not None:
            words = [t for t in arg[2:close] if _IDENTIFIER.fullmatch(t) and t not in ("const", "volatile")]
            return words[-1] if words else None
    return None


def _declares(left):
    """Whether the left side of '=' declares a name (`QWidget *w`, `auto w`)."""
    return len(left) >= 2 and _IDENTIFIER.fullmatch(left[-1]) is not None and \
        (_IDENTIFIER.fullmatch(left[0]) is not None and left[0] not in _NOT_TYPES) and \
        (left[-2] in ("*", "&", ">") or _IDENTIFIER.fullmatch(left[-2]) is not None) and \
        not any(t in (".", "->", "[", "(") for t in left)


def _declared_pointee(left):
    words = [t for t in left[:-1] if _IDENTIFIER.fullmatch(t) and t not in ("const", "volatile", "auto", "static")]
    return words[-1] if words and "*" in left else None


def _range_of(header):
    """The range a range-based for loop reads (`auto *w : list`), else the whole header."""
    k = _first(header, {":"})
    return header[k + 1:] if k is not None else header


def definitions_of(index, class_name, function, param_types):
    """The definitions of the bound function in the sources: the class's (a constructor's by the
    class's name), of the same parameter count and, among overloads, the same types."""
    short = class_name.split("::")[-1]
    found = [d for d in index.of("%s::%s" % (class_name, function if function != short else short))
             if len(d.params) == len(param_types)]
    if len(found) > 1:
        wanted = [normal_type(t) for t in param_types]
        found = [d for d in found if [normal_type(p.type) for p in d.params] == wanted]
    return found


def reimplementations(index, definition):
    """Every definition of the same name and parameter types that a virtual call may reach: of
    the definition's class and the classes below it, and of any class whose definition is not
    read (every such definition where the definition's own class is not)."""
    wanted = [normal_type(p.type) for p in definition.params]
    own = _class_of(definition.qualified)
    below = {own} | index.descendants(own) if own in index.classes else None
    return [d for d in index.by_name.get(definition.name, [])
            if [normal_type(p.type) for p in d.params] == wanted and
            (below is None or _class_of(d.qualified) in below or _class_of(d.qualified) not in index.classes)]



def build_tables(root, qt_flags, source_roots, progress=print):
    """Reads Qt's sources and writes each description's table of the pointer parameters that
    refuse None for want of evidence (or by the class's own refuses_none entry alone, which needs
    the table's entry) but whose null the source shows tested (rule 5). Returns {module: number
    of entries}."""
    from . import description as description_mod, nulltable
    from .bound import SlotKind
    from .module import ModuleBuild
    from .rules.pointers import NO_EVIDENCE, REFUSED_OVER_SOURCE
    index = SourceIndex.read(source_roots, Configuration.read(qt_flags.include_dirs))
    progress("read %d definitions from %s" % (len(index.definitions), ", ".join(source_roots)))
    counts = {}
    for module, d in sorted(description_mod.discover(root).items()):
        build = ModuleBuild(d.path, qt_flags, null_tested=False)
        model = build.model
        reader = Reader(index, lambda name: model.subclass_chain(name) or [name], _declared_nulls(build.bound))
        entries, unread = {}, 0
        for b in build.bound:
            if b.cpp is None:
                continue
            short = b.cpp.name.split("::")[-1]
            for s in b.slots:
                function = short if s.kind == SlotKind.CONSTRUCT else s.member
                types = [q.type for q in s.params]
                for i, p in enumerate(s.params):
                    if p.refuses_why not in (NO_EVIDENCE, REFUSED_OVER_SOURCE):
                        continue
                    key = nulltable.key(b.cpp.name, function, types, p.name)
                    if key in entries:
                        continue
                    found = definitions_of(index, b.cpp.name, function, types)
                    if len(found) != 1:
                        unread += 1
                        continue
                    evidence = reader.evidence(found[0], i)
                    if evidence and _is_virtual(model, b.cpp.name, function, types):
                        evidence = virtual_evidence(reader, found[0], i, evidence, b.is_qobject)
                    if evidence:
                        entries[key] = evidence.note()
        nulltable.write(d.path, entries)
        counts[module] = len(entries)
        progress("%s: %d parameters tested by Qt's source (%d functions not found in the sources)"
                 % (module, len(entries), unread))
    return counts


def virtual_evidence(reader, definition, position, evidence, qobject):
    """The evidence of a virtual function's parameter, which its own definition has: a call may
    run any reimplementation below. Each must test the null too, or be one that the call can
    tell at run time (of a QObject class whose meta object names it: QUrlModel's dropMimeData
    below QStandardItemModel's), which the evidence then names (read_by); else None."""
    reading = [r for r in reimplementations(reader.index, definition) if reader.evidence(r, position) is None]
    if not reading:
        return evidence
    if qobject and all(_names_itself(reader.index, _class_of(r.qualified)) for r in reading):
        return dataclasses.replace(evidence, read_by=tuple(reading))
    return None


def _names_itself(index, cls):
    """Whether every object of the class (one of its subclasses too) says so at run time: a
    QObject class declaring Q_OBJECT, which QObject::inherits() finds by its name."""
    records = index.classes.get(cls, [])
    return bool(records) and all(r.meta_object for r in records) and "QObject" in index.ancestors(cls)


def _declared_nulls(bound):
    """declared(definition, position) of Reader: the rule of 1-3 by which the bindings' slot of
    the definition's function lets the parameter take None, else None; a parameter a
    refuses_none entry refuses has none."""
    from .bound import SlotKind
    from .rules.pointers import CLEARING_SETTER, NULL_DEFAULT, PARENT
    found = {}
    for b in bound:
        if b.cpp is None:
            continue
        short = b.cpp.name.split("::")[-1]
        for s in b.slots:
            function = short if s.kind == SlotKind.CONSTRUCT else s.member
            types = tuple(normal_type(q.type) for q in s.params)
            for i, p in enumerate(s.params):
                if p.takes_none in (NULL_DEFAULT, CLEARING_SETTER, PARENT) and not p.refuses_none:
                    found[("%s::%s" % (b.cpp.name, function), types, i)] = p.takes_none
    return lambda definition, position: found.get(
        (definition.qualified, tuple(normal_type(p.type) for p in definition.params), position))


def _is_virtual(model, class_name, function, types):
    return any(f.name == function and f.is_virtual and [q.type for q in f.params] == types
               for f in model.classes[class_name].functions) if class_name in model.classes else False
