"""Type spellings.

Two spellings are needed for every type:
- the wrapper spelling, used in slot and shell signatures: clang's qualified spelling with
  no blank before "*" and "&", and a few typedefs resolved (moc and the runtime know the
  resolved names better than the typedefs);
- the override spelling, written into a shell override's overrideArgumentTypes: typedefs
  kept, every template argument followed by a blank and arguments joined by ", ", as the
  runtime's type parser expects ("QList<QModelIndex >", "QMap<int , QVariant >&").
"""
import re

import clang.cindex as ci

# Typedefs of lists that every spelling resolves: the runtime knows the list types.
RESOLVED_LIST_TYPEDEFS = {
    "QObjectList": "QList<QObject*>",
    "QModelIndexList": "QList<QModelIndex>",
    "QFileInfoList": "QList<QFileInfo>",
    "QWidgetList": "QList<QWidget*>",
    "QWindowList": "QList<QWindow*>",
}
# Typedefs that wrapper signatures also spell resolved.
RESOLVED_TYPEDEFS = dict(RESOLVED_LIST_TYPEDEFS, qreal="double", QRgb="uint")


def tidy(spelling):
    s = re.sub(r"\s+([*&])", r"\1", spelling.strip())
    s = re.sub(r"([*&])(?=[A-Za-z_])", r"\1 ", s)
    # A name qualified from the global namespace (::QByteArray) is the plain name to the runtime.
    return re.sub(r"(?<![\w:>])::(?=[A-Za-z_])", "", s)


def resolve_typedefs(spelling, table=RESOLVED_TYPEDEFS):
    for name, resolved in table.items():
        spelling = re.sub(r"\b%s\b" % re.escape(name), resolved, spelling)
    return spelling


def wrapper_spelling(t, kept=frozenset()):
    """kept: qualified typedef names that stay as written (classes a description binds under
    such a name)."""
    return resolve_typedefs(resolve_member_typedefs(t, tidy(t.spelling), kept))


def resolve_member_typedefs(t, spelling, kept=frozenset()):
    """A typedef a class declares (QRandomGenerator64::result_type, QLocale::Territory) is
    spelled as the type it names: the runtime knows quint64 and QLocale::Country, not the
    typedef. Flag types (QIODevice::OpenMode) stay, since their wrappers declare them; so do
    typedefs of pointers, references and functions (iterators, handles, callbacks), of a
    template's parameters and of the standard library."""
    from .cppmodel import qualified_name
    for _ in range(8):   # a typedef of a typedef, resolved in turn
        decl = _member_typedef(t)
        if decl is None:
            break
        name = qualified_name(decl)
        target = decl.underlying_typedef_type
        canonical = target.get_canonical().spelling
        if name in kept or name.startswith("std::") or "type-parameter" in canonical or \
                re.search(r"[*&(]", canonical) or canonical.startswith(("QFlags<", "QUrlTwoFlags<")):
            break
        # A template's arguments may be spelled through further typedefs: its canonical form
        # names them all resolved.
        resolved = tidy(canonical if "<" in canonical else target.spelling)
        spelling = re.sub(r"(?<![\w:])%s\b" % re.escape(name), resolved, spelling)
        t = target
    return spelling


def _member_typedef(t):
    """The declaration of the class-scope typedef that t (through pointers and references)
    names, or None."""
    while t.kind in (ci.TypeKind.POINTER, ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
        t = t.get_pointee()
    if t.kind == ci.TypeKind.ELABORATED:
        t = t.get_named_type()
    if t.kind != ci.TypeKind.TYPEDEF:
        return None
    decl = t.get_declaration()
    parent = decl.semantic_parent
    if parent is None or parent.kind not in (ci.CursorKind.CLASS_DECL, ci.CursorKind.STRUCT_DECL):
        return None
    return decl


def override_spelling(t):
    return spaced_templates(resolve_typedefs(tidy(t.spelling), RESOLVED_LIST_TYPEDEFS))


def spaced_templates(s):
    """QMap<int, QVariant>& -> QMap<int , QVariant >&"""
    out, i = [], 0
    while i < len(s):
        ch = s[i]
        if ch == "<":
            depth, j = 1, i + 1
            while j < len(s) and depth:
                if s[j] == "<":
                    depth += 1
                elif s[j] == ">":
                    depth -= 1
                j += 1
            inner = s[i + 1:j - 1]
            args = [spaced_templates(a.strip()) + " " for a in split_top_level(inner)]
            out.append("<" + ", ".join(args) + ">")
            i = j
        else:
            out.append(ch)
            i += 1
    return "".join(out)


def split_top_level(text):
    parts, depth, start = [], 0, 0
    for i, ch in enumerate(text):
        if ch in "<([":
            depth += 1
        elif ch in ">)]":
            depth -= 1
        elif ch == "," and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return [p for p in parts if p.strip()]


def class_names(t):
    """Qualified names of the classes, enums and templates a type refers to (canonical form)."""
    names = []
    _collect(t.get_canonical(), names, 0)
    return names


def _collect(t, names, depth):
    if depth > 8:
        return
    kind = t.kind
    if kind in (ci.TypeKind.POINTER, ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
        _collect(t.get_pointee(), names, depth + 1)
        return
    if kind in (ci.TypeKind.CONSTANTARRAY, ci.TypeKind.INCOMPLETEARRAY):
        names.append("<array>")
        return
    if kind in (ci.TypeKind.FUNCTIONPROTO, ci.TypeKind.FUNCTIONNOPROTO, ci.TypeKind.MEMBERPOINTER):
        names.append("<function>")
        return
    if kind in (ci.TypeKind.RECORD, ci.TypeKind.ENUM, ci.TypeKind.ELABORATED):
        decl = t.get_declaration()
        if decl.kind != ci.CursorKind.NO_DECL_FOUND:
            from .cppmodel import qualified_name
            names.append(qualified_name(decl))
        n = t.get_num_template_arguments()
        for i in range(max(n, 0)):
            arg = t.get_template_argument_type(i)
            if arg.kind != ci.TypeKind.INVALID:
                _collect(arg.get_canonical(), names, depth + 1)
        return
    if kind == ci.TypeKind.UNEXPOSED:
        # A template specialisation that clang does not expose; read the names from the text.
        for n in re.findall(r"[A-Za-z_][\w:]*", t.spelling):
            if n not in ("const", "volatile", "unsigned", "signed"):
                names.append(n)


# --- questions the rules ask about a wrapper spelling ----------------------------------------
# Reference results of these types stay values (Python numbers cannot refer to C++ storage).
PLAIN_NUMBER_TYPES = {"int", "uint", "float", "double", "qreal", "bool", "qsizetype", "qint64", "quint64"}


def referred(t):
    """The type a reference refers to, without its const ("const QPoint&" -> "QPoint");
    any other type as it is."""
    if t.endswith("&"):
        t = t.rstrip("&")
        if t.startswith("const "):
            t = t[len("const "):]
    return t


def is_reference(t):
    return t.endswith("&")


def is_pointer(t):
    return t.endswith("*")


def is_mutable_reference(t):
    """A non-const lvalue reference."""
    return t.endswith("&") and not t.endswith("&&") and not t.startswith("const ")


def is_mutable_number_reference(t):
    return is_mutable_reference(t) and t[:-1] in PLAIN_NUMBER_TYPES


def is_in_out_value(t):
    """A non-const reference to a text or a number, which Python holds as values it cannot
    change in place: an override gets the value and hands the new one back in its result."""
    return is_mutable_reference(t) and (t[:-1] in PLAIN_NUMBER_TYPES or t[:-1] == "QString")


def is_number_output(t):
    """A non-const pointer to a plain number ("qreal*"): where a function writes a result."""
    return t.endswith("*") and not t.startswith("const ") and t[:-1].strip() in PLAIN_NUMBER_TYPES


def is_mutable_class_reference(t, class_names):
    """A non-const lvalue reference to a class (not to a pointer, not to a number)."""
    return is_mutable_reference(t) and bool(class_names) and not t[:-1].endswith("*") and \
        re.match(r"^[A-Za-z_][\w:]*(<.*>)?&$", t) is not None and t[:-1] not in PLAIN_NUMBER_TYPES


def is_pointer_list(t):
    """A list of object pointers, by value or const reference ("const QList<QStandardItem*>&"):
    like a pointer, it hands over the objects it points to."""
    return re.match(r"^(?:const\s+)?QList<[\w:]+\s*\*>\s*(?:&)?$", t.strip()) is not None and \
        (not t.endswith("&") or t.startswith("const "))


def pointee(t):
    """The class of a "T*" or "const T*" type, or None for any other type."""
    m = re.match(r"^(?:const\s+)?([\w:]+)\s*\*$", t.strip())
    return m.group(1) if m else None


def const_pointee(t):
    """The class of a "const T*" type, or None for any other type."""
    m = re.match(r"^const\s+([\w:]+)\s*\*$", t.strip())
    return m.group(1) if m else None


def moc_normal(t):
    """The type as moc tells overloads apart: no blanks, a const reference as its value type."""
    t = t.replace(" ", "")
    if t.endswith("&") and t.startswith("const"):
        t = t[len("const"):-1]
    return t


def respeller(homes):
    """A function that replaces every qualified name of `homes` in a spelling by its new name."""
    pattern = re.compile(r"\b(%s)\b" % "|".join(re.escape(n) for n in homes))
    return lambda text: pattern.sub(lambda m: homes[m.group(1)], text) if text else text


def identifier(t):
    """A type as part of a C++ identifier: "unsigned int" -> "unsigned_int"."""
    return re.sub(r"\W+", "_", t).strip("_")
