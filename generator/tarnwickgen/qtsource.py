"""Qt's own C++ sources read as text: the function definitions of its files (with their bodies
as tokens) and the reference comments (`/*! ... */`) that document them.

Only generate.py --null-tested reads them, to write the tables of parameters whose null Qt's
code tests (nulltests.py); the build never needs them. No compiler is involved: the files are
split into tokens, the preprocessor's conditionals are decided for the configuration Debian
builds (Linux, release, every feature on), and definitions are found by their shape at
namespace and class scope. What cannot be decided is marked (`Definition.uncertain`), and
nulltests.py takes no evidence from such a body.
"""
import bisect
import glob
import os
import re
from dataclasses import dataclass, field
from typing import List, Optional

_TOKEN = re.compile(r"""
    (?P<ws>\s+)
  | (?P<doc>/\*!.*?\*/)
  | (?P<comment>/\*.*?\*/|//[^\n]*)
  | (?P<pp>(?<![^\n])[ \t]*\#(?:[^\n\\]|\\[\s\S])*)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s"]*)\(.*?\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<chr>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
  | (?P<num>\.?\d(?:[eEpP][+-]|[\w.']|)*)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<op>->\*?|::|\+\+|--|<<=|<=>|&&|\|\||[-+*/%&|^!=<>]=|<<|\.\.\.|[-+*/%&|^!=<>~?:;,.(){}\[\]\#@\\$`])
""", re.S | re.X)

# A token standing for a string or character literal, and one marking the start of a stretch
# whose preprocessor condition could not be decided (a body holding one gives no evidence).
STRING = '""'
UNDECIDED = "#?"

# Macros of Debian's release build of Qt on Linux (x86-64) beyond the features its config
# headers list, and prefixes of those it leaves undefined.
_DEFINED = {"Q_OS_LINUX", "Q_OS_UNIX", "Q_CC_GNU", "QT_NO_DEBUG", "Q_PROCESSOR_X86", "Q_PROCESSOR_X86_64",
            "QT_SHARED", "QT_DEPRECATED_SINCE", "QT_CONFIG", "QT_VERSION_CHECK", "Q_LITTLE_ENDIAN", "Q_BYTE_ORDER",
            "__GNUC__", "__cplusplus", "Q_OF_ELF"}
_UNDEFINED_PREFIXES = ("Q_OS_", "Q_CC_", "QT_NO_", "QT_BUILD_INTERNAL", "QT_BOOTSTRAPPED", "QT_DEBUG", "_WIN",
                       "WIN", "__APPLE__", "__ANDROID__", "Q_PROCESSOR_", "QT_STATIC", "QT_NAMESPACE",
                       "QT_REMOVED_SINCE", "QT_BUILD_", "QT_MOC", "Q_MOC", "Q_CLANG_QDOC", "Q_QDOC", "QT_FORCE_ASSERTS",
                       "QT_RESTRICTED_CAST", "QT_USE_", "QT_DISABLE_")


class Configuration:
    """How the preprocessor's conditionals of Qt's sources are decided: Debian's release build
    on Linux, with the features its installed config headers (qtgui-config.h, ...-config_p.h)
    list. A feature they do not list, and a macro not known here, leave a condition undecided."""

    def __init__(self, features=None, defined=()):
        self.features = dict(features or {})
        self.defined_macros = set(_DEFINED) | set(defined)

    @classmethod
    def read(cls, include_dirs):
        """The features of the config headers in the include folders (and their private/)."""
        features, defined = {}, set()
        for folder in include_dirs:
            for pattern in ("*-config.h", "private/*-config_p.h"):
                for path in sorted(glob.glob(os.path.join(folder, pattern))):
                    with open(path, encoding="utf-8", errors="replace") as f:
                        for line in f:
                            m = re.match(r"\s*#\s*define\s+QT_FEATURE_(\w+)\s+(-?1)\b", line)
                            if m:
                                features[m.group(1)] = m.group(2) == "1"
                            m = re.match(r"\s*#\s*define\s+(QT_NO_\w+)\s*$", line)
                            if m:
                                defined.add(m.group(1))
        return cls(features, defined)

    def is_defined(self, name):
        if name in self.defined_macros:
            return True
        if name.startswith(_UNDEFINED_PREFIXES):
            return False
        if re.fullmatch(r"Q\w*_H|Q\w*_P_H", name):   # include guards
            return False
        return None

    def condition(self, text):
        """The value of an #if condition: True, False or None (undecided)."""
        text = re.sub(r"//.*|/\*.*?\*/", "", text).strip()
        tokens = re.findall(r"defined\s*\(\s*\w+\s*\)|defined\s+\w+|\w+\s*\([^()]*\)|\w+|&&|\|\||!|\(|\)|"
                            r"[<>=!]=?|\S", text)
        try:
            value, rest = self._or(tokens)
        except (IndexError, ValueError):
            return None
        return value if not rest else None

    def _or(self, tokens):
        return self._joined(tokens, "||", True, self._and)

    def _and(self, tokens):
        return self._joined(tokens, "&&", False, self._unary)

    @staticmethod
    def _joined(tokens, operator, decisive, operand):
        """Operands joined by || (decided by a true one) or && (by a false one); an undecided
        operand leaves the whole undecided unless another decides it."""
        value, tokens = operand(tokens)
        while tokens and tokens[0] == operator:
            other, tokens = operand(tokens[1:])
            if value is decisive or other is decisive:
                value = decisive
            elif value is None or other is None:
                value = None
        return value, tokens

    def _unary(self, tokens):
        t = tokens[0]
        if t == "!":
            value, rest = self._unary(tokens[1:])
            return (None if value is None else not value), rest
        if t == "(":
            value, rest = self._or(tokens[1:])
            if not rest or rest[0] != ")":
                raise ValueError(tokens)
            return value, rest[1:]
        m = re.fullmatch(r"defined\s*\(?\s*(\w+)\s*\)?", t)
        if m:
            value, rest = self.is_defined(m.group(1)), tokens[1:]
        elif re.fullmatch(r"QT_CONFIG\s*\(\s*\w+\s*\)", t):
            value, rest = self.features.get(re.search(r"\(\s*(\w+)", t).group(1)), tokens[1:]
        elif re.fullmatch(r"QT_DEPRECATED_SINCE\s*\([^()]*\)", t):
            value, rest = True, tokens[1:]
        elif re.fullmatch(r"\d+[uUlL]*", t):
            value, rest = int(re.match(r"\d+", t).group()) != 0, tokens[1:]
        else:
            value, rest = (self.is_defined(t) if re.fullmatch(r"\w+", t) else None), tokens[1:]
        # A comparison (QT_VERSION >= ..., __GNUC__ > 4) is not decided.
        if rest and rest[0] in ("<", ">", "<=", ">=", "==", "!="):
            return None, rest[2:]
        return value, rest


def tokens_of(text, config=None):
    """The tokens of a C++ text as (kind, text, offset): comments other than reference
    comments are dropped, and so are the lines of inactive preprocessor branches (as config
    decides them)."""
    config = config or Configuration()
    out = []
    # Per open conditional: whether its surroundings are active, whether a branch was taken,
    # and whether a branch's condition could not be decided.
    stack = []
    active = True
    for m in _TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ("ws", "comment"):
            continue
        if kind == "pp":
            directive = m.group().strip()[1:].strip()
            word = re.match(r"\w*", directive).group()
            rest = directive[len(word):].strip()
            if word in ("if", "ifdef", "ifndef", "elif", "else"):
                if word == "ifdef":
                    value = config.is_defined(rest.split()[0] if rest else "")
                elif word == "ifndef":
                    value = config.is_defined(rest.split()[0] if rest else "")
                    value = None if value is None else not value
                elif word == "else":
                    value = True
                else:
                    value = config.condition(rest)
                if word in ("if", "ifdef", "ifndef"):
                    stack.append({"outer": active, "taken": False, "undecided": False})
                elif not stack:
                    continue
                top = stack[-1]
                if top["taken"]:
                    active = False
                else:
                    # An undecided condition: its branch stands (the first one that is not
                    # false), and the stretch is marked.
                    if value is None:
                        top["undecided"] = True
                    taken = value is not False
                    active = top["outer"] and taken
                    top["taken"] = taken
                if top["undecided"] and top["outer"]:
                    out.append(("undecided", UNDECIDED, m.start()))
            elif word == "endif" and stack:
                top = stack.pop()
                active = top["outer"]
                if top["undecided"] and active:
                    out.append(("undecided", UNDECIDED, m.start()))
            continue
        if not active:
            continue
        if kind in ("str", "chr", "raw"):
            out.append(("str", STRING, m.start()))
        else:
            out.append((kind, m.group(), m.start()))
    return out


@dataclass
class Param:
    type: str                  # the type's tokens joined by blanks, without the name and default
    name: str                  # "" when unnamed
    pointee: Optional[str]     # the class or type a pointer points to (const aside), else None


@dataclass
class Definition:
    qualified: str             # scopes and qualifiers: "QListWidget::row", "QListModel::index"
    params: List[Param]
    body: List[str]            # the tokens between the braces
    initializers: List[str]    # a constructor's member initializers (the tokens after ':')
    path: str                  # relative to the source root it was found under
    line: int
    doc: Optional[str] = None  # the reference comment before it (or naming it with \fn)
    uncertain: bool = False    # an undecided preprocessor condition reaches into it

    @property
    def name(self):
        return self.qualified.rsplit("::", 1)[-1]

    @property
    def where(self):
        return "%s:%d" % (self.path, self.line)


@dataclass
class ClassRecord:
    """A class as its definition declares it: the classes it derives from and its data members."""
    qualified: str
    bases: List[str]           # the base classes' names without scopes and template arguments
    fields: dict               # a data member's name: the tokens of its type
    meta_object: bool = False  # it declares Q_OBJECT: its meta object names it (QObject::inherits)

    @property
    def name(self):
        return self.qualified.rsplit("::", 1)[-1]


# Folders of the source trees whose files are not Qt's library code.
_SKIPPED_FOLDERS = {"3rdparty", "snippets", "examples", "tests", "tools", "android", "doc-snippets"}
_EXTENSIONS = (".cpp", ".h", ".mm", ".qdoc")
# Macros written without a semicolon at namespace or class scope, and the specifiers of access.
_SCOPE_MACRO = re.compile(r"Q_[A-Z0-9_]+|QT_[A-Z0-9_]+|Q[A-Z]+_EXPORT")
# A reference comment naming what it documents stands for that, not for the definition after it.
_TOPIC = re.compile(r"\\(fn|class|struct|property|enum|variable|typedef|typealias|macro|namespace|headerfile|page|"
                    r"group|module|qmltype|qmlproperty|externalpage|title)\b")
_ACCESS = {"public", "protected", "private", "signals", "slots", "Q_SIGNALS", "Q_SLOTS"}
_KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "alignof", "alignas", "noexcept",
             "static_assert", "new", "delete", "throw", "catch", "case", "typeid", "__attribute__", "operator"}
_TYPE_WORDS = {"int", "char", "bool", "double", "float", "long", "short", "unsigned", "signed", "void", "auto",
               "const", "volatile", "qreal", "uint", "quint8", "quint16", "quint32", "quint64", "qint8", "qint16",
               "qint32", "qint64", "qsizetype", "uchar", "ushort", "ulong", "size_t", "wchar_t", "char16_t",
               "char32_t"}


def matching(tokens, i):
    """The index of the bracket closing the one at i (parentheses, brackets, braces)."""
    opening = tokens[i]
    closing = {"(": ")", "[": "]", "{": "}"}[opening]
    depth = 0
    for j in range(i, len(tokens)):
        t = tokens[j]
        if t == opening:
            depth += 1
        elif t == closing:
            depth -= 1
            if depth == 0:
                return j
    return len(tokens) - 1


def opening(tokens, i):
    """The index of the bracket the one at i closes (a ')', ']', '}' or a template's '>'), -1 if
    none."""
    closing = tokens[i]
    opened = {")": "(", "]": "[", "}": "{", ">": "<"}[closing]
    depth = 0
    for k in range(i, -1, -1):
        if tokens[k] == closing:
            depth += 1
        elif tokens[k] == opened:
            depth -= 1
            if depth == 0:
                return k
    return -1


def angle_start(tokens, i):
    """The index of the '<' opening the template arguments the '>' at i closes (-1 if none)."""
    return opening(tokens, i)


def matching_angle(tokens, i):
    """The index of the '>' closing the template arguments opened at i, else None."""
    depth = 0
    j = i
    while j < len(tokens):
        t = tokens[j]
        if t in ("(", "[", "{"):
            j = matching(tokens, j)
        elif t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return j
        elif t in (";", "{", "}", "&&", "||"):
            return None
        j += 1
    return None


def split_top(tokens, separator=","):
    """The tokens split at the separator outside brackets and template arguments."""
    parts, current, depth, angle = [], [], 0, 0
    for t in tokens:
        if t in ("(", "[", "{"):
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
        elif t == "<" and depth == 0:
            angle += 1
        elif t == ">" and depth == 0 and angle:
            angle -= 1
        if t == separator and depth == 0 and angle == 0:
            parts.append(current)
            current = []
        else:
            current.append(t)
    if current or parts:
        parts.append(current)
    return parts


def parse_param(tokens):
    """A parameter's type, name and pointee from its tokens (a default dropped)."""
    for i, t in enumerate(tokens):
        if t == "=":
            tokens = tokens[:i]
            break
    name = ""
    if len(tokens) >= 2 and re.fullmatch(r"[A-Za-z_]\w*", tokens[-1]) and tokens[-1] not in _TYPE_WORDS and \
            tokens[-2] != "::":
        name = tokens[-1]
        tokens = tokens[:-1]
    type_tokens = [t for t in tokens if t not in ("const", "volatile")]
    pointee = None
    if type_tokens and type_tokens[-1] == "*":
        words = [t for t in type_tokens[:-1] if t not in ("struct", "class", "typename")]
        if "*" in words or "(" in words:
            pointee = "".join(words)
        else:
            pointee = words[-1] if words else None
    return Param(type=" ".join(tokens), name=name, pointee=pointee)


class SourceFile:
    """The definitions and \\fn comments of one file's text (relative: its path as definitions
    name it)."""

    def __init__(self, text, relative, config=None):
        self.relative = relative
        newlines = [i for i, c in enumerate(text) if c == "\n"]
        self._line = lambda offset: bisect.bisect_right(newlines, offset) + 1
        triples = tokens_of(text, config)
        self.kinds = [k for k, _, _ in triples]
        self.tokens = [t for _, t, _ in triples]
        self.offsets = [o for _, _, o in triples]
        self.definitions = []
        self.classes = []
        self.fn_docs = []      # (qualified name, parameter types, comment)
        for kind, t, _ in triples:
            if kind == "doc" and re.search(r"\\fn\b", t):
                named = _fn_signature(t)
                if named:
                    self.fn_docs.append(named + (t,))
        if not relative.endswith(".qdoc"):
            self._scope(0, len(self.tokens), [], False)

    def _scope(self, start, end, scopes, in_class, record=None):
        """Reads the declarations between start and end at namespace (or class) scope; a
        class's data members go into its record."""
        tokens, kinds = self.tokens, self.kinds
        i, doc = start, None
        while i < end:
            t, kind = tokens[i], kinds[i]
            if kind == "doc":
                doc = t
                i += 1
                continue
            if kind == "undecided" or t in (";", "}"):
                i += 1
                continue
            # Access specifiers and macros written without a semicolon.
            if t in _ACCESS and i + 1 < end and tokens[i + 1] == ":":
                i += 2
                continue
            if t in _ACCESS and i + 2 < end and tokens[i + 1] in _ACCESS and tokens[i + 2] == ":":
                i += 3
                continue
            if _SCOPE_MACRO.fullmatch(t) and not (i + 1 < end and tokens[i + 1] in ("::", "<")):
                i = matching(tokens, i + 1) + 1 if i + 1 < end and tokens[i + 1] == "(" else i + 1
                if i < end and tokens[i] in (";",):
                    i += 1
                continue
            if t == "template" and i + 1 < end and tokens[i + 1] == "<":
                close = matching_angle(tokens, i + 1)
                i = (close + 1) if close is not None else i + 1
                continue
            if t == "namespace":
                j = i + 1
                names = []
                while j < end and tokens[j] not in ("{", ";", "="):
                    if re.fullmatch(r"\w+", tokens[j]):
                        names.append(tokens[j])
                    j += 1
                if j < end and tokens[j] == "{":
                    close = matching(tokens, j)
                    self._scope(j + 1, close, scopes + names, False)
                    i = close + 1
                else:
                    i = self._skip_statement(j, end)
                doc = None
                continue
            if t == "extern" and i + 2 < end and kinds[i + 1] == "str" and tokens[i + 2] == "{":
                close = matching(tokens, i + 2)
                self._scope(i + 3, close, scopes, False)
                i = close + 1
                continue
            i = self._declaration(i, end, scopes, in_class, doc, record)
            doc = None

    def _skip_statement(self, i, end):
        tokens = self.tokens
        while i < end and tokens[i] != ";":
            if tokens[i] in ("(", "[", "{"):
                i = matching(tokens, i)
            i += 1
        return i + 1

    def _declaration(self, start, end, scopes, in_class, doc, record=None):
        """Reads one declaration from start; a class, a function definition or a class's data
        member is recorded. Returns the index after it."""
        tokens = self.tokens
        i = start
        head = []
        paren_seen = name_at = None
        initializers_at = None
        while i < end:
            t = tokens[i]
            if t == ";":
                member = _data_member(head) if record is not None and paren_seen is None else None
                if member:
                    record.fields[member[0]] = member[1]
                return i + 1
            if t in ("(", "["):
                close = matching(tokens, i)
                if t == "(" and paren_seen is None and head and _names_declarator(head):
                    paren_seen, name_at = len(head), i - 1
                head.extend(tokens[i:close + 1])
                i = close + 1
                continue
            if t == ":" and paren_seen is not None and initializers_at is None and head and head[-1] != ":":
                initializers_at = len(head) + 1
                head.append(t)
                i += 1
                continue
            if t == "{":
                close = matching(tokens, i)
                if initializers_at is not None and head and (re.fullmatch(r"\w+", head[-1]) or head[-1] == ">"):
                    head.extend(tokens[i:close + 1])   # a member initialized with braces
                    i = close + 1
                    continue
                kind = _brace_kind(head, paren_seen)
                if kind == "class":
                    name = _class_name(head)
                    inner = scopes + ([name] if name else ["<anonymous>"])
                    nested = ClassRecord("::".join(inner), _class_bases(head), {},
                                         _declares_meta_object(tokens, i + 1, close))
                    if name:
                        self.classes.append(nested)
                    self._scope(i + 1, close, inner, True, nested)
                    return close + 1
                if kind == "function":
                    self._record(head, paren_seen, initializers_at, i, close, scopes, doc, name_at)
                    return close + 1
                # An initializer, an enum or what is not read: skipped to the end of the statement.
                head.extend(["{", "}"])
                i = close + 1
                if kind == "enum":
                    return i
                continue
            head.append(t)
            i += 1
        return i

    def _record(self, head, paren_at, initializers_at, body_start, body_end, scopes, doc, name_at):
        name_end = paren_at   # the declarator ends before the parameter list
        j = name_end - 1
        parts = []
        # operator names: "operator ==", "operator ( )"
        if j >= 1 and head[j - 1] == "operator":
            parts.append("operator" + head[j])
            j -= 2
        elif j >= 2 and head[j - 2] == "operator" and head[j - 1] == "(" and head[j] == ")":
            parts.append("operator()")
            j -= 3
        else:
            parts.append(head[j])
            j -= 1
            if j >= 0 and head[j] == "~":
                parts[-1] = "~" + parts[-1]
                j -= 1
        while j >= 1 and head[j] == "::":
            k = j - 1
            if head[k] == ">":   # template arguments of a qualifier: QList<T>::indexOf
                k = angle_start(head, k) - 1
            if k < 0 or not re.fullmatch(r"\w+", head[k]):
                break
            parts.append(head[k])
            j = k - 1
        qualified = "::".join(scopes + list(reversed(parts)))
        close = matching(head, paren_at)
        params = [parse_param(p) for p in split_top(head[paren_at + 1:close])]
        if len(params) == 1 and params[0].type in ("void", ""):
            params = []
        initializers = head[initializers_at:] if initializers_at is not None else []
        body = self.tokens[body_start + 1:body_end]
        uncertain = UNDECIDED in body or UNDECIDED in initializers
        self.definitions.append(Definition(
            qualified=re.sub(r"<[^<>]*>", "", qualified), params=params, body=body, initializers=initializers,
            path=self.relative, line=self._line(self.offsets[name_at]),
            doc=doc if doc and not _TOPIC.search(doc) else None, uncertain=uncertain))


def _names_declarator(head):
    """Whether the parenthesis after head opens a declarator's parameters (not a macro's or
    an attribute's)."""
    last = head[-1]
    if last == ")" and len(head) >= 3 and head[-3:] == ["operator", "(", ")"]:
        return True
    if len(head) >= 2 and head[-2] == "operator":
        return True
    if not re.fullmatch(r"[A-Za-z_~]\w*", last) or last in _KEYWORDS or _SCOPE_MACRO.fullmatch(last):
        return False
    return True


def _brace_kind(head, paren_at):
    words = [t for t in head if re.fullmatch(r"\w+", t)]
    if "=" in head and not any(head[k] == "=" and k > 0 and head[k - 1] == "operator" for k in range(len(head))):
        depth = 0
        for t in head:   # an '=' outside the parameters: an initializer
            if t == "(":
                depth += 1
            elif t == ")":
                depth -= 1
            elif t == "=" and depth == 0:
                return "initializer"
    if paren_at is not None:
        return "function"
    if words and words[0] == "enum" or "enum" in words[:2]:
        return "enum"
    if any(w in ("class", "struct", "union") for w in words):
        return "class"
    return "other"


def _class_name(head):
    """The name of the class a class head declares (its last qualifier), or None."""
    for k, t in enumerate(head):
        if t in ("class", "struct", "union"):
            rest = head[k + 1:]
            names = []
            for j, r in enumerate(rest):
                if r in (":", "{") or r == "final":
                    break
                if r == "<":
                    break
                if re.fullmatch(r"\w+", r) and not _SCOPE_MACRO.fullmatch(r) and r != "alignas":
                    if j > 0 and rest[j - 1] == "::":
                        names[-1:] = [names[-1] + "::" + r] if names else [r]
                    else:
                        names.append(r)
            return names[-1] if names else None
    return None


def _declares_meta_object(tokens, start, end):
    """Whether the class body between start and end declares Q_OBJECT itself (not in a class
    nested in it)."""
    i = start
    while i < end:
        if tokens[i] == "{":
            i = matching(tokens, i) + 1
            continue
        if tokens[i] == "Q_OBJECT":
            return True
        i += 1
    return False


def _class_bases(head):
    """The base classes a class head names (`class QStackedWidget : public QFrame`), by their
    last names."""
    if ":" not in head:
        return []
    bases = []
    for part in split_top(head[head.index(":") + 1:]):
        words = []
        for t in part:
            if t == "<":
                break
            if re.fullmatch(r"[A-Za-z_]\w*", t) and t not in ("public", "protected", "private", "virtual"):
                words.append(t)
        if words:
            bases.append(words[-1])
    return bases


def _data_member(head):
    """A data member's name and type tokens from the head of its declaration
    (`QStackedLayout *layout = nullptr`), else None; of several declarators, the first."""
    if not head or head[0] in ("typedef", "using", "friend", "enum", "class", "struct", "union", "template",
                               "static_assert", "operator") or _SCOPE_MACRO.fullmatch(head[0]):
        return None
    depth = angle = 0
    end = len(head)
    for k, t in enumerate(head):
        if t in ("(", "[", "{"):
            if depth == 0 and angle == 0:
                end = k
                break
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
        elif t == "<":
            angle += 1
        elif t == ">" and angle:
            angle -= 1
        elif depth == 0 and angle == 0 and t in ("=", ":", ","):
            end = k
            break
    declarator = head[:end]
    if len(declarator) < 2 or not re.fullmatch(r"[A-Za-z_]\w*", declarator[-1]) or declarator[-1] in _TYPE_WORDS:
        return None
    type_tokens = [t for t in declarator[:-1] if t not in ("mutable", "static", "inline", "constexpr")]
    if not type_tokens or type_tokens[-1] == "::":
        return None
    return declarator[-1], type_tokens


def _fn_signature(comment):
    """The function a \\fn line names: (qualified name, parameter types), or None."""
    m = re.search(r"\\fn\s+(?:template\s*<[^\n]*?>\s*)?([^\n]*)", comment)
    if not m:
        return None
    line = m.group(1).strip()
    depth, open_at = 0, None
    for k, c in enumerate(line):
        if c == "(" and open_at is None and re.search(r"[\w)=<>!+\-*/\[\]~]\s*$", line[:k]):
            open_at = k
            break
    if open_at is None:
        return None
    before = line[:open_at].rstrip()
    name = re.search(r"((?:\w+(?:<[^<>]*>)?::)*(?:operator\s*\S+|~?\w+))$", before)
    if not name:
        return None
    close = open_at
    for k in range(open_at, len(line)):
        if line[k] == "(":
            depth += 1
        elif line[k] == ")":
            depth -= 1
            if depth == 0:
                close = k
                break
    inner = line[open_at + 1:close]
    triples = tokens_of(inner)
    params = [parse_param(p) for p in split_top([t for _, t, _ in triples])]
    if len(params) == 1 and params[0].type in ("void", ""):
        params = []
    return re.sub(r"<[^<>]*>|\s+", "", name.group(1)), params


@dataclass
class SourceIndex:
    """Every definition of the source trees, by name, with the \\fn comments matched to them."""
    roots: List[str]
    definitions: List[Definition] = field(default_factory=list)
    by_name: dict = field(default_factory=dict)
    by_qualified: dict = field(default_factory=dict)
    classes: dict = field(default_factory=dict)     # a class's last name: its records
    _derived: Optional[dict] = None

    @classmethod
    def read(cls, roots, config=None):
        """The files of each source tree's src/ (a source package's folder), its third-party
        code, examples, tests and tools left out."""
        files = []
        for root in roots:
            label = os.path.basename(os.path.normpath(root))
            for folder, dirs, names in os.walk(os.path.join(root, "src")):
                dirs[:] = sorted(d for d in dirs if d not in _SKIPPED_FOLDERS)
                for name in sorted(names):
                    if name.endswith(_EXTENSIONS):
                        path = os.path.join(folder, name)
                        with open(path, encoding="utf-8", errors="replace") as f:
                            files.append(SourceFile(f.read(), os.path.join(label, os.path.relpath(path, root)),
                                                    config))
        return cls.of_files(files, roots)

    @classmethod
    def of_files(cls, files, roots=()):
        index = cls(roots=list(roots))
        fn_docs = []
        for f in files:
            index.definitions += f.definitions
            fn_docs += f.fn_docs
            for c in f.classes:
                index.classes.setdefault(c.name, []).append(c)
        for d in index.definitions:
            index.by_name.setdefault(d.name, []).append(d)
            index.by_qualified.setdefault(d.qualified, []).append(d)
        for qualified, params, comment in fn_docs:
            for d in index.by_qualified.get(qualified, []) or index.by_suffix(qualified):
                if _same_types([p.type for p in d.params], [p.type for p in params]):
                    d.doc = comment
        return index

    def by_suffix(self, qualified):
        """Definitions whose qualified name ends with the given one (a class inside a namespace)."""
        short = qualified.rsplit("::", 1)[-1]
        return [d for d in self.by_name.get(short, []) if d.qualified.endswith("::" + qualified)]

    def of(self, qualified):
        return self.by_qualified.get(qualified, []) + self.by_suffix(qualified)

    def ancestors(self, name):
        """The class of that last name and every class it derives from, nearest first."""
        found, queue = [], [name]
        while queue:
            c = queue.pop(0)
            if c not in found:
                found.append(c)
                queue += [b for record in self.classes.get(c, []) for b in record.bases]
        return found

    def descendants(self, name):
        """Every class deriving from the class of that last name, itself left out."""
        if self._derived is None:
            self._derived = {}
            for c, records in self.classes.items():
                for record in records:
                    for b in record.bases:
                        self._derived.setdefault(b, set()).add(c)
        found, queue = set(), [name]
        while queue:
            for c in self._derived.get(queue.pop(), ()):
                if c not in found and c != name:
                    found.add(c)
                    queue.append(c)
        return found

    def member_type(self, name, member):
        """The type tokens of the data member of that name that the class of that last name
        sees (its own, else the nearest base's), or None; None too where the class's records
        disagree."""
        for c in self.ancestors(name):
            types = {tuple(record.fields[member]) for record in self.classes.get(c, []) if member in record.fields}
            if len(types) > 1:
                return None
            if types:
                return list(types.pop())
        return None


def normal_type(t):
    """A type as text in a form the headers' and the sources' spellings share: no blanks, no
    const, no qualifiers of names, typedefs of numbers resolved."""
    t = re.sub(r"\b(const|volatile|struct|class|typename|enum)\b", "", t)
    t = re.sub(r"\s*::\s*", "::", t)   # the sources' tokens are joined by blanks: Qt :: Alignment
    t = re.sub(r"\b\w+::", "", t)
    t = re.sub(r"\s+", "", t)
    t = re.sub(r"\bqreal\b", "double", t)
    t = re.sub(r"\buint\b", "unsignedint", t)
    return t


def _same_types(a, b):
    return len(a) == len(b) and all(normal_type(x) == normal_type(y) for x, y in zip(a, b))
