"""Reads C++ headers with libclang and turns the classes into plain Python data.

Everything the later stages need is copied out of the clang cursors here, so the slot
rules and the C++ writer work on simple, testable objects.
"""
import os
import re
from dataclasses import dataclass, field
from typing import Dict, List, Optional

import clang.cindex as ci

from . import typespell

K = ci.CursorKind

# Makes the Q_SIGNALS / Q_SLOTS sections visible as annotations on the access specifiers.
CLANG_ARGS = [
    "-x", "c++", "-std=c++17", "-fPIC",
    "-DQT_ANNOTATE_ACCESS_SPECIFIER(a)=__attribute__((annotate(#a)))",
]


@dataclass
class Param:
    name: str              # the declared name, or arg__N when the header leaves it unnamed
    type: str              # spelling for wrapper slots and shells (qualified, no blank before * and &)
    override_type: str     # spelling for overrideArgumentTypes (typedefs kept, "T " template arguments)
    canonical: str         # canonical type, used to match overrides with their base declarations
    default: Optional[str]  # the default expression, qualified so it compiles outside the class
    class_names: List[str]  # class and enum names the type refers to
    is_rvalue_ref: bool = False


@dataclass
class Function:
    name: str
    kind: str               # "ctor", "dtor", "method", "operator", "conversion"
    access: str             # "public", "protected", "private"
    params: List[Param]
    result: str = "void"
    result_override: str = ""
    result_canonical: str = "void"
    result_class_names: List[str] = field(default_factory=list)
    is_static: bool = False
    is_virtual: bool = False
    is_pure: bool = False
    is_const: bool = False
    is_final: bool = False
    is_deleted: bool = False
    is_noexcept: bool = False
    is_template: bool = False
    ref_qualifier: str = ""  # "", "&" or "&&"
    qt_section: str = ""     # "qt_slot", "qt_signal" or ""
    is_copy_ctor: bool = False
    is_move_ctor: bool = False
    asserted: List[int] = field(default_factory=list)  # division operators: see _asserted_params
    asserted_fuzzy: bool = False   # the assertion tests qFuzzyIsNull rather than zero

    def key(self):
        """Identity of a virtual function across a class hierarchy."""
        return (self.name, tuple(p.canonical for p in self.params), self.is_const)


@dataclass
class Field:
    name: str
    type: str
    access: str
    is_const: bool
    class_names: List[str]


@dataclass
class Enum:
    name: str               # "" for an anonymous enum
    scoped: bool
    underlying: str

    keys: List[tuple]       # (name, value)
    fixed: bool = True      # the underlying type is spelled out (else C++ bounds the values, see value_range)

    def value_range(self):
        """The values a variable of this enum may hold: every value of a spelled-out
        underlying type (None), else those of the smallest bit-field that holds every key."""
        if self.fixed or not self.keys:
            return None
        low, high = min(v for _, v in self.keys), max(v for _, v in self.keys)
        if low >= 0:
            return 0, (1 << max(1, high.bit_length())) - 1
        bits = max(high.bit_length(), (-low - 1).bit_length())
        return -(1 << bits), (1 << bits) - 1


@dataclass
class CppClass:
    name: str               # qualified name, "Outer::Inner" for nested classes
    header: str             # include path relative to the Qt include folder, e.g. QtCore/qobject.h
    bases: List[str]        # public bases, qualified, in declaration order
    functions: List[Function] = field(default_factory=list)
    fields: List[Field] = field(default_factory=list)
    enums: List[Enum] = field(default_factory=list)
    # Named protected enums (QAbstractSlider::SliderChange): a protected virtual may take one,
    # and a description may re-declare it.
    protected_enums: List[Enum] = field(default_factory=list)
    flags: Dict[str, str] = field(default_factory=dict)  # QFlags typedef name -> enum name
    # A flag type combining the bits of several enums of the class (QUrl::FormattingOptions,
    # a QUrlTwoFlags<UrlFormattingOption, ComponentFormattingOption>): flags names the first,
    # this its further ones.
    further_flag_enums: Dict[str, List[str]] = field(default_factory=dict)
    is_qobject_macro: bool = False
    is_abstract: bool = False
    is_final: bool = False
    is_namespace: bool = False   # a namespace read as a class of static functions
    has_meta_object: bool = False  # a namespace with its own meta object (Q_NAMESPACE: its enums)
    from_template: List[Function] = field(default_factory=list)  # public members of a template base
    # The Qt properties a Q_OBJECT class declares: name -> its WRITE function ("" when read-only),
    # and name -> its READ function ("" for a MEMBER property).
    properties: Dict[str, str] = field(default_factory=dict)
    property_readers: Dict[str, str] = field(default_factory=dict)
    # The Q_PRIVATE_PROPERTY declarations: properties the meta object reads and writes through the
    # class's private part, which has the functions they name.
    private_properties: List[str] = field(default_factory=list)
    # The comparison operators ("==", "!=") C++ applies to two const values of the class, by
    # whatever operator it finds: its own, a base's, a template base's (QPolygon's QList<QPoint>),
    # a free one or through a conversion. Asked of the compiler for the classes parse() is given.
    compares: List[str] = field(default_factory=list)
    # Whether Qt's qHash(value, seed) takes a const value of the class (its own overload, a
    # base's, a template's whose elements hash too), asked of the compiler as compares is.
    hashes: bool = False


@dataclass
class FreeOperator:
    """An operator declared outside its class (namespace scope or friend); its first
    parameter is the left operand."""
    name: str
    params: List[Param]
    result: str
    result_class_names: List[str]
    kind: str = "operator"
    access: str = "public"
    is_deleted: bool = False
    ref_qualifier: str = ""
    asserted: List[int] = field(default_factory=list)
    asserted_fuzzy: bool = False


@dataclass
class FreeFunction:
    """A function declared at namespace scope, operators aside (qRgb, Qt::mightBeRichText)."""
    name: str               # qualified
    header: str             # as CppClass.header
    params: List[Param]
    is_template: bool = False
    is_specialisation: bool = False   # an explicit specialisation of a template (qobject_cast<QObject*>)


@dataclass
class HeaderModel:
    classes: Dict[str, CppClass]
    free_operators: List[FreeOperator]
    global_enums: Dict[str, Enum]
    namespaces: Dict[str, CppClass] = field(default_factory=dict)
    # Public member aliases of a class ("QTouchEvent::TouchPoint" -> "QEventPoint").
    class_aliases: Dict[str, str] = field(default_factory=dict)
    free_functions: List[FreeFunction] = field(default_factory=list)
    # The class templates the headers define, by qualified name -> header (as CppClass.header).
    class_templates: Dict[str, str] = field(default_factory=dict)

    def is_qobject(self, name):
        seen = set()
        while name and name not in seen:
            seen.add(name)
            if name == "QObject":
                return True
            cls = self.classes.get(name)
            if not cls or not cls.bases:
                return False
            name = cls.bases[0]
        return False

    def is_polymorphic(self, name):
        """The class or a base declares a virtual function: its objects know their class."""
        return any(f.is_virtual for c in self.subclass_chain(name) for f in self.classes[c].functions)

    def subclass_chain(self, name):
        """The class and its bases, nearest first (first bases before further bases)."""
        order, todo = [], [name]
        while todo:
            current = todo.pop(0)
            if current in order or current not in self.classes:
                continue
            order.append(current)
            todo[0:0] = self.classes[current].bases
        return order


def _array_of_objects(t):
    """The element type of an array parameter whose elements are objects of a class or
    pointers to such objects, else None (arrays of numbers, texts or arrays stay arrays)."""
    if t.kind not in (ci.TypeKind.INCOMPLETEARRAY, ci.TypeKind.CONSTANTARRAY):
        return None
    element = t.element_type
    inner = element.get_pointee() if element.kind == ci.TypeKind.POINTER else element
    if inner.get_canonical().kind != ci.TypeKind.RECORD:
        return None
    return element


def qualified_name(cursor):
    parts = []
    c = cursor
    while c is not None and c.kind != K.TRANSLATION_UNIT:
        if c.kind == K.ENUM_DECL and not c.is_scoped_enum() and c is not cursor:
            c = c.semantic_parent
            continue
        if c.kind == K.NAMESPACE and (not c.spelling or _is_inline_namespace(c)):
            c = c.semantic_parent
            continue
        if c.spelling:
            parts.append(c.spelling)
        c = c.semantic_parent
    return "::".join(reversed(parts))


def _is_inline_namespace(cursor):
    # The standard library's versioning namespaces (std::__cxx11, std::__1) are inline.
    return cursor.spelling.startswith("__")


class _Reader:
    def __init__(self, tu, include_dirs, kept_typedefs=frozenset()):
        self.tu = tu
        self.include_dirs = list(include_dirs)
        self.kept_typedefs = frozenset(kept_typedefs)   # typedef names spellings keep (see typespell)
        self.classes = {}
        self.free_operators = []
        self.global_enums = {}
        self.namespaces = {}
        self.class_aliases = {}
        self.free_functions = []
        self.templates = {}         # qualified name -> class template definition cursor
        self.template_headers = {}  # qualified name -> header, of every class template
        self.template_bases = []    # (class, template name, argument spellings)
        self.combined_flags = []    # (class, typedef name, template name, enum names)
        self.out_of_line = {}       # USR -> definition of a division operator outside its class
        self.assert_readers = []    # (Function or FreeOperator, declaration cursor)
        self.sources = {}           # header path -> its text

    def read(self):
        self._scope(self.tu.cursor, top=True)
        for f, c in self.assert_readers:
            f.asserted, f.asserted_fuzzy = self._asserted_params(c)
        for cls, template, arguments in self.template_bases:
            if template in self.templates:
                cls.from_template = self._template_members(self.templates[template], arguments)
        for cls, typedef, template, enums in self.combined_flags:
            if template in self.templates and _is_flags_template(self.templates[template]):
                cls.flags[typedef] = enums[0]
                cls.further_flag_enums[typedef] = enums[1:]
        return HeaderModel(self.classes, self.free_operators, self.global_enums, self.namespaces,
                           self.class_aliases, self.free_functions, self.template_headers)

    def _scope(self, cursor, top=False):
        for c in cursor.get_children():
            if c.kind == K.NAMESPACE:
                self._scope(c)
            elif c.kind in (K.CLASS_DECL, K.STRUCT_DECL) and c.is_definition() and c.spelling:
                self._class(c)
            elif c.kind == K.CLASS_TEMPLATE:
                # Its header is the one defining it, where there is one (not a forward declaration's).
                name, header = qualified_name(c), _header_of(c, self.include_dirs)
                if c.is_definition():
                    self.templates.setdefault(name, c)
                    self.template_headers[name] = header
                else:
                    self.template_headers.setdefault(name, header)
            elif c.kind == K.FUNCTION_DECL and c.spelling.startswith("operator"):
                self._free_operator(c)
            elif c.kind == K.CXX_METHOD and c.spelling in ASSERT_READ_OPERATORS:
                self.out_of_line[c.get_usr()] = c
            elif c.kind == K.FUNCTION_DECL and c.spelling:
                self._free_function(c)
                if cursor.kind == K.NAMESPACE:
                    self._namespace_function(cursor, c)
            elif c.kind == K.FUNCTION_TEMPLATE and c.spelling and not c.spelling.startswith("operator") and \
                    c.semantic_parent.kind in (K.NAMESPACE, K.TRANSLATION_UNIT):
                # (a member template defined outside its class is the class's)
                self._free_function(c, is_template=True)
            elif c.kind == K.VAR_DECL and cursor.kind == K.NAMESPACE and c.spelling == "staticMetaObject":
                self._namespace(cursor).has_meta_object = True
            elif c.kind == K.ENUM_DECL and c.is_definition() and c.spelling and cursor.kind == K.NAMESPACE:
                # For a description that re-declares an enum its meta object lacks.
                self._namespace(cursor).enums.append(self._enum(c))
            elif c.kind == K.TYPEDEF_DECL and cursor.kind == K.NAMESPACE:
                # The flag type over a namespace's enum (QSsl::SslOptions), re-declared beside it.
                m = re.match(r"^QFlags<(.+)>$", c.underlying_typedef_type.get_canonical().spelling)
                if m:
                    self._namespace(cursor).flags[c.spelling] = m.group(1).split("::")[-1]
            elif c.kind == K.ENUM_DECL and c.is_definition() and c.spelling and cursor.kind == K.TRANSLATION_UNIT:
                self.global_enums[c.spelling] = self._enum(c)

    def _namespace(self, namespace):
        name = qualified_name(namespace)
        ns = self.namespaces.get(name)
        if ns is None:
            ns = self.namespaces[name] = CppClass(name=name, header="", bases=[], is_namespace=True)
        return ns

    def _namespace_function(self, namespace, c):
        """A function of a namespace, kept as a static function of a class named after the
        namespace, so that a description can bind the namespace like a class."""
        ns = self._namespace(namespace)
        f = self._function(c, "public", "")
        f.is_static = True
        key = (f.name, tuple(p.canonical for p in f.params))
        if any((g.name, tuple(p.canonical for p in g.params)) == key for g in ns.functions):
            return   # declared again by another header
        ns.functions.append(f)

    def _free_function(self, c, is_template=False):
        specialisation = not is_template and "<" in c.displayname.split("(")[0]
        self.free_functions.append(FreeFunction(qualified_name(c), _header_of(c, self.include_dirs),
                                                [] if is_template else self._params(c), is_template,
                                                specialisation))

    def _free_operator(self, c):
        params = self._params(c)
        if params is None:
            return
        rt = c.result_type
        self.free_operators.append(FreeOperator(
            c.spelling, params, self._spelling(rt), typespell.class_names(rt)))
        if c.spelling in ASSERT_READ_OPERATORS:
            self.assert_readers.append((self.free_operators[-1], c))

    def _class(self, cursor):
        name = qualified_name(cursor)
        if name in self.classes:
            return
        header = _header_of(cursor, self.include_dirs)
        cls = CppClass(name=name, header=header, bases=[])
        self.classes[name] = cls
        cls.is_abstract = cursor.is_abstract_record()
        access = "private" if cursor.kind == K.CLASS_DECL else "public"
        section = ""
        anonymous_count = 0
        for c in cursor.get_children():
            k = c.kind
            if k == K.CXX_ACCESS_SPEC_DECL:
                access = c.access_specifier.name.lower()
                section = ""
                for a in c.get_children():
                    if a.kind == K.ANNOTATE_ATTR and a.spelling in ("qt_slot", "qt_signal"):
                        section = a.spelling
            elif k == K.CXX_FINAL_ATTR:
                cls.is_final = True
            elif k == K.CXX_BASE_SPECIFIER:
                if c.access_specifier.name.lower() == "public":
                    decl = c.type.get_declaration()
                    base = qualified_name(decl) if decl.kind != K.NO_DECL_FOUND else c.type.spelling
                    cls.bases.append(base)
                    n = c.type.get_num_template_arguments()
                    if n > 0 and not any(True for _ in decl.get_children()):
                        # An implicit instantiation (QPolygon : QList<QPoint>): libclang shows
                        # no members, so they are read from the template itself later.
                        args = [typespell.tidy(c.type.get_template_argument_type(i).spelling) for i in range(n)]
                        self.template_bases.append((cls, base, args))
            elif k in (K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.CONVERSION_FUNCTION):
                f = self._function(c, access, section)
                if f:
                    cls.functions.append(f)
            elif k == K.FUNCTION_TEMPLATE:
                cls.functions.append(Function(name=c.spelling, kind="method", access=access,
                                              params=[], is_template=True,
                                              is_static=c.is_static_method()))
            elif k == K.FIELD_DECL:
                cls.fields.append(Field(c.spelling, self._spelling(c.type), access,
                                        c.type.is_const_qualified(), typespell.class_names(c.type)))
            elif k == K.ENUM_DECL and c.is_definition():
                if access != "public":
                    if access == "protected" and not c.is_anonymous():
                        cls.protected_enums.append(self._enum(c))
                    continue
                e = self._enum(c)
                if not e.name:
                    anonymous_count += 1
                cls.enums.append(e)
            elif k == K.TYPEDEF_DECL:
                under = c.underlying_typedef_type
                m = re.match(r"^QFlags<(.+)>$", under.get_canonical().spelling)
                if m and access == "public":
                    cls.flags[c.spelling] = m.group(1).split("::")[-1]
                elif access == "public":
                    self._combined_flags(cls, c)
                self._class_alias(name, c, access)
            elif k == K.TYPE_ALIAS_DECL:
                self._class_alias(name, c, access)
            elif k == K.FRIEND_DECL:
                for fc in c.get_children():
                    if fc.kind == K.FUNCTION_DECL and fc.spelling.startswith("operator"):
                        self._free_operator(fc)
            elif k in (K.CLASS_DECL, K.STRUCT_DECL) and c.is_definition() and c.spelling:
                if access == "public":
                    self._class(c)
            elif k == K.VAR_DECL and c.spelling == "staticMetaObject":
                cls.is_qobject_macro = True
        if cls.is_qobject_macro:
            cls.properties, cls.property_readers, cls.private_properties = self._properties(cursor)

    def _combined_flags(self, cls, c):
        """A typedef of a template over two or more enums of the class (QUrl::FormattingOptions):
        a flag type of them all once the template proves to be one (read())."""
        t = c.underlying_typedef_type.get_canonical()
        n = t.get_num_template_arguments()
        if n < 2:
            return
        enums = []
        for i in range(n):
            a = t.get_template_argument_type(i).get_canonical()
            d = a.get_declaration()
            if a.kind != ci.TypeKind.ENUM or qualified_name(d.semantic_parent) != cls.name:
                return
            enums.append(d.spelling)
        self.combined_flags.append((cls, c.spelling, qualified_name(t.get_declaration()), enums))

    def _class_alias(self, outer, c, access):
        decl = c.underlying_typedef_type.get_canonical().get_declaration()
        if access == "public" and decl.kind in (K.CLASS_DECL, K.STRUCT_DECL) and decl.spelling:
            self.class_aliases[outer + "::" + c.spelling] = qualified_name(decl)

    def _template_members(self, template, arguments):
        """The public methods and operators of a class template with its type parameters
        replaced by the arguments. A container's parameter_type (the element by value or by
        const reference, which a caller passes alike) is taken as a const reference to its
        one type parameter (QList<QPoint>'s append of one point). Types the template spells
        through its other member typedefs (const_reference, iterator, ...) stay as written,
        so the rules leave those functions out as types Python cannot see."""
        names = [c.spelling for c in template.get_children() if c.kind == K.TEMPLATE_TYPE_PARAMETER]
        table = dict(zip(names, arguments))
        self_name = qualified_name(template)
        self_spelled = "%s<%s>" % (self_name, ", ".join(arguments))

        def subst(text):
            for name, arg in table.items():
                text = re.sub(r"\b%s\b" % re.escape(name), arg, text)
            # The injected class name (QList inside QList<T>) is the instantiation too.
            text = re.sub(r"\b%s\b(?!<)" % re.escape(self_name), self_spelled, text)
            if len(arguments) == 1:
                text = re.sub(r"(?:%s::)?\bparameter_type\b" % re.escape(self_spelled),
                              "const %s&" % arguments[0], text)
            return text

        def names_of(text):
            return [n for n in re.findall(r"[A-Za-z_][\w:]*", text) if n not in _PLAIN_WORDS]

        out = []
        access = "private" if template.kind == K.CLASS_DECL else "public"
        for c in template.get_children():
            if c.kind == K.CXX_ACCESS_SPEC_DECL:
                access = c.access_specifier.name.lower()
                continue
            if access != "public":
                continue
            if c.kind == K.FUNCTION_TEMPLATE:
                out.append(Function(name=c.spelling, kind="method", access=access, params=[], is_template=True,
                                    is_static=c.is_static_method()))
                continue
            if c.kind != K.CXX_METHOD:
                continue
            f = self._function(c, access, "")
            for p in f.params:
                p.type = subst(p.type)
                p.override_type = subst(p.override_type)
                p.canonical = p.type
                p.class_names = names_of(p.type)
            f.result = subst(f.result)
            f.result_override = subst(f.result_override)
            f.result_canonical = f.result
            f.result_class_names = names_of(f.result)
            out.append(f)
        return out

    def _enum(self, c):
        keys = [(k.spelling, k.enum_value) for k in c.get_children() if k.kind == K.ENUM_CONSTANT_DECL]
        # libclang reads the values as signed unless the underlying type is spelled as a
        # built-in unsigned type; through a typedef (quint8) 0x80 would come out as -128.
        underlying = c.enum_type.get_canonical()
        if underlying.kind in _UNSIGNED_KINDS:
            bits = 8 * underlying.get_size()
            keys = [(name, value % (1 << bits)) for name, value in keys]
        head = []
        for t in c.get_tokens():
            if t.spelling == "{":
                break
            head.append(t.spelling)
        return Enum(name=c.spelling if not c.is_anonymous() else "",
                    scoped=c.is_scoped_enum(), underlying=c.enum_type.spelling, keys=keys, fixed=":" in head)

    def _spelling(self, t):
        return typespell.wrapper_spelling(t, self.kept_typedefs)

    def _params(self, c):
        params = []
        for i, a in enumerate(c.get_arguments(), start=1):
            t = a.type
            element = _array_of_objects(t)
            if element is not None:
                # A parameter of array type is the pointer to its first element it stands for
                # (drawItems' items and options): C++ passes and overrides it as that pointer.
                params.append(Param(
                    name=a.spelling or "arg__%d" % i,
                    type=typespell.tidy(self._spelling(element) + "*"),
                    override_type=typespell.tidy(typespell.override_spelling(element) + "*"),
                    canonical=t.get_canonical().spelling,
                    default=default_expression(a),
                    class_names=typespell.class_names(element),
                ))
                continue
            params.append(Param(
                name=a.spelling or "arg__%d" % i,
                type=self._spelling(t),
                override_type=typespell.override_spelling(t),
                canonical=t.get_canonical().spelling,
                default=default_expression(a),
                class_names=typespell.class_names(t),
                is_rvalue_ref=t.kind == ci.TypeKind.RVALUEREFERENCE,
            ))
        return params

    def _function(self, c, access, section):
        params = self._params(c)
        kind = {K.CONSTRUCTOR: "ctor", K.DESTRUCTOR: "dtor", K.CONVERSION_FUNCTION: "conversion"}.get(c.kind, "method")
        if kind == "method" and re.match(r"^operator\W", c.spelling):
            kind = "operator"
        rt = c.result_type
        f = Function(
            name=c.spelling, kind=kind, access=access, params=params,
            is_static=c.is_static_method(), is_virtual=c.is_virtual_method(),
            is_pure=c.is_pure_virtual_method(), is_const=c.is_const_method(),
            is_deleted=c.availability == ci.AvailabilityKind.NOT_AVAILABLE,
            qt_section=section,
        )
        if kind not in ("ctor", "dtor"):
            f.result = self._spelling(rt)
            f.result_override = typespell.override_spelling(rt)
            f.result_canonical = rt.get_canonical().spelling
            f.result_class_names = typespell.class_names(rt)
        if kind == "ctor":
            f.is_copy_ctor = c.is_copy_constructor()
            f.is_move_ctor = c.is_move_constructor()
        for a in c.get_children():
            if a.kind == K.CXX_FINAL_ATTR:
                f.is_final = True
        esk = c.exception_specification_kind
        f.is_noexcept = esk in (ci.ExceptionSpecificationKind.BASIC_NOEXCEPT,
                                ci.ExceptionSpecificationKind.COMPUTED_NOEXCEPT) and _noexcept_true(c)
        rq = c.type.get_ref_qualifier()
        f.ref_qualifier = {ci.RefQualifierKind.LVALUE: "&", ci.RefQualifierKind.RVALUE: "&&"}.get(rq, "")
        if c.spelling in ASSERT_READ_OPERATORS:
            self.assert_readers.append((f, c))
        return f

    def _asserted_params(self, c):
        """The positions of the parameters that a Q_ASSERT in the header's definition of a
        division operator names. Function bodies are not parsed, so the definition is read as
        text; it may name the parameters differently from the declaration, so they are
        matched by position. Also whether an assertion tests for fuzzy zero (qFuzzyIsNull)."""
        for d in (c.get_definition(), self.out_of_line.get(c.get_usr()), c):
            body = d is not None and self._body_text(d)
            if body:
                names = [a.spelling for a in d.get_arguments()]
                found, fuzzy = set(), False
                for m in re.finditer(r"\bQ_ASSERT(?:_X)?\s*\(", body):
                    words = re.findall(r"\w+", _balanced(body, m.end() - 1, "(", ")"))
                    fuzzy = fuzzy or "qFuzzyIsNull" in words
                    for word in words:
                        if word in names:
                            found.add(names.index(word))
                return sorted(found), fuzzy
        return [], False

    def _source(self, path):
        if path not in self.sources:
            with open(path, encoding="utf-8", errors="replace") as f:
                self.sources[path] = f.read()
        return self.sources[path]

    def _properties(self, cursor):
        """The Q_PROPERTY declarations of the class: libclang sees nothing of the macro, so
        the class's text is read (a nested class's declarations are its own)."""
        start, end = cursor.extent.start, cursor.extent.end
        if start.file is None:
            return {}, {}, []
        text = self._source(start.file.name)[start.offset:end.offset]
        for c in cursor.get_children():
            if c.kind in (K.CLASS_DECL, K.STRUCT_DECL) and c.is_definition() and c.extent.start.file is not None:
                inner = slice(c.extent.start.offset - start.offset, c.extent.end.offset - start.offset)
                text = text[:inner.start] + " " * (inner.stop - inner.start) + text[inner.stop:]
        found, readers, private = {}, {}, []
        for m in re.finditer(r"\bQ_(PRIVATE_)?PROPERTY\s*\(", text):
            declaration = _balanced(text, m.end() - 1, "(", ")")[1:-1]
            if m.group(1):
                # Q_PRIVATE_PROPERTY(QQuickItem::d_func(), type name READ ...)
                declaration = declaration[_balanced_end(declaration, declaration.index("("), "(", ")"):]
                declaration = declaration.split(",", 1)[-1]
            words = declaration.split()
            name = next((w for i, w in enumerate(words) if i + 1 < len(words) and words[i + 1] == "READ"), None)
            if name is None and "MEMBER" in words:
                name = words[words.index("MEMBER") - 1]
            if not name:
                continue
            name = name.lstrip("*&")
            if m.group(1):
                private.append(name)
            else:
                found[name] = words[words.index("WRITE") + 1] if "WRITE" in words else ""
                readers[name] = words[words.index("READ") + 1] if "READ" in words else ""
        return found, readers, private

    def _body_text(self, d):
        """The text of the function body of d, or "" when d is only a declaration."""
        start = d.extent.start
        if start.file is None:
            return ""
        text = self._source(start.file.name)
        params_end = _balanced_end(text, text.find("(", text.find("operator", start.offset) + len("operator/")), "(", ")")
        for i in range(params_end, len(text)):
            if text[i] == ";":
                return ""
            if text[i] == "{":
                return _balanced(text, i, "{", "}")
        return ""


def _balanced_end(text, i, opening, closing):
    """The position after the bracket that closes the one at text[i]."""
    depth = 0
    for j in range(i, len(text)):
        depth += {opening: 1, closing: -1}.get(text[j], 0)
        if depth == 0:
            return j + 1
    return len(text)


def _balanced(text, i, opening, closing):
    return text[i:_balanced_end(text, i, opening, closing)]


# Operators whose inline definition may state, in a Q_ASSERT, what Qt does not check in a
# release build (a nonzero divisor).
ASSERT_READ_OPERATORS = {"operator/", "operator/="}


_UNSIGNED_KINDS = (ci.TypeKind.UCHAR, ci.TypeKind.CHAR_U, ci.TypeKind.USHORT, ci.TypeKind.UINT,
                   ci.TypeKind.ULONG, ci.TypeKind.ULONGLONG, ci.TypeKind.CHAR16, ci.TypeKind.CHAR32)


def _noexcept_true(c):
    # noexcept(false) is rare in Qt; treat every noexcept specification as a real one.
    return True


def _header_of(cursor, include_dirs):
    """The include path of the header declaring cursor as generated code includes it: below
    the folder that holds the module folders (QtCore/qobject.h), when the header's own folder
    and that parent are both include folders; otherwise its file name."""
    f = cursor.location.file
    if f is None:
        return ""
    path = os.path.normpath(f.name)
    folders = {os.path.normpath(d) for d in include_dirs}
    folder = os.path.dirname(path)
    if folder in folders and os.path.dirname(folder) in folders:
        return os.path.relpath(path, os.path.dirname(folder))
    return os.path.basename(path)


_IDENT = re.compile(r"^[A-Za-z_]\w*$")

# Words of type spellings that name no class (for spellings read as text).
_PLAIN_WORDS = {"const", "volatile", "unsigned", "signed", "int", "long", "short", "char", "bool", "void",
                "double", "float", "qsizetype", "qint64", "quint64", "qint32", "quint32", "qint16", "quint16",
                "qint8", "quint8", "uint", "ushort", "uchar", "ulong", "qreal", "size_t", "qlonglong", "qulonglong"}


def default_expression(param_cursor):
    """The default argument of a parameter, with names qualified so that the expression
    also compiles in a wrapper outside the class (AllEvents -> QEventLoop::AllEvents)."""
    expr = None
    for ch in param_cursor.get_children():
        if ch.kind.is_expression() or ch.kind in (K.UNEXPOSED_EXPR,):
            expr = ch
    if expr is None:
        return None
    tokens = list(expr.get_tokens())
    if not tokens:
        return _macro_default(param_cursor)
    # Tokens of a default written through a macro do not belong to the expression; give up
    # on those (the caller then treats the parameter as having no default).
    if expr.extent.start.file is None or param_cursor.extent.start.file is None or \
            expr.extent.start.file.name != param_cursor.extent.start.file.name:
        return _macro_default(param_cursor)
    if tokens[0].spelling == "=":
        tokens = tokens[1:]   # the extent of an empty braced default ({}) starts at its "="
    out = []
    tu = param_cursor.translation_unit
    for i, tok in enumerate(tokens):
        text = tok.spelling
        prev = tokens[i - 1].spelling if i > 0 else ""
        if tok.kind == ci.TokenKind.IDENTIFIER and prev != "::" and _IDENT.match(text):
            ref = ci.Cursor.from_location(tu, tok.location)
            target = ref.referenced if ref is not None else None
            if target is not None and target.kind in (
                    K.ENUM_CONSTANT_DECL, K.VAR_DECL, K.CLASS_DECL, K.STRUCT_DECL, K.ENUM_DECL,
                    K.TYPEDEF_DECL, K.TYPE_ALIAS_DECL, K.CONSTRUCTOR, K.FUNCTION_DECL, K.CXX_METHOD,
                    K.NAMESPACE, K.CLASS_TEMPLATE):
                if target.kind == K.CONSTRUCTOR:
                    target = target.semantic_parent
                q = qualified_name(target)
                if q and q.split("::")[-1] == text:
                    text = q
            if text == tok.spelling:
                # Some names (a member typedef used as a functional cast) do not resolve to
                # themselves at their token: a type declared by the function's class is its own.
                text = _class_member_type(param_cursor, text) or text
        out.append(text)
    return _join_tokens(out)


def _class_member_type(param_cursor, name):
    function = param_cursor.semantic_parent
    owner = function.semantic_parent if function is not None else None
    if owner is None or owner.kind not in (K.CLASS_DECL, K.STRUCT_DECL):
        return None
    for c in owner.get_children():
        if c.spelling == name and c.kind in (K.TYPEDEF_DECL, K.TYPE_ALIAS_DECL, K.ENUM_DECL, K.CLASS_DECL,
                                             K.STRUCT_DECL):
            return qualified_name(owner) + "::" + name
    return None


def _is_flags_template(template):
    """Whether a class template over enums is a flag type of them (QUrlTwoFlags): it is made
    from a value of each of its parameters and converts to int, the bits it holds."""
    parameters = [c.spelling for c in template.get_children() if c.kind == K.TEMPLATE_TYPE_PARAMETER]
    made_from = set()
    to_int = False
    for c in template.get_children():
        if c.kind == K.CONSTRUCTOR:
            types = [a.type.spelling for a in c.get_arguments()]
            if len(types) == 1:
                made_from.add(types[0])
        elif c.kind == K.CONVERSION_FUNCTION and c.spelling == "operator int":
            to_int = True
    return bool(parameters) and to_int and all(p in made_from for p in parameters)


def _macro_default(param_cursor):
    """A default that is one macro name (a = USHRT_MAX): the name compiles wherever the
    header does, so it is copied as written. Other macro defaults are given up."""
    tokens = [t.spelling for t in param_cursor.get_tokens()]
    if "=" not in tokens:
        return None
    rest = tokens[tokens.index("=") + 1:]
    if len(rest) == 1 and _IDENT.match(rest[0]) and rest[0].isupper():
        return rest[0]
    return None


def _join_tokens(tokens):
    text = ""
    for t in tokens:
        if text and (text[-1].isalnum() or text[-1] == "_") and (t[0].isalnum() or t[0] == "_"):
            text += " "
        text += t
    return text


SOURCE_NAME = "tarnwick_generator_input.cpp"


def parse(includes, extra_source="", include_dirs=(), defines=(), kept_typedefs=(), compared=()):
    """Parses the given headers (e.g. ["QtCore/QtCore"]) plus optional extra source text.
    kept_typedefs: class-scope typedefs that signatures keep as written (classes bound under
    such a name), where the others are spelled as the types they name. compared: classes
    whose comparisons (CppClass.compares) the compiler is asked for."""
    source = "".join("#include <%s>\n" % h for h in includes) + extra_source
    args = list(CLANG_ARGS)
    args += ["-I" + d for d in include_dirs]
    args += ["-D" + d for d in defines]
    index = ci.Index.create()
    tu = index.parse(SOURCE_NAME, args=args,
                     unsaved_files=[(SOURCE_NAME, source)],
                     options=ci.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES)
    errors = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    if errors:
        raise RuntimeError("clang could not parse the headers:\n" + "\n".join(str(d) for d in errors[:10]))
    reader = _Reader(tu, include_dirs, kept_typedefs)
    reader.sources[SOURCE_NAME] = source
    model = reader.read()
    _probe_comparisons(tu, source, model, compared)
    return model


# Whether an operator applies to two const values of T, and whether Qt's qHash does, answered by
# overload resolution itself. A class that is a QList hashes when its elements do: QList's
# qHash takes any list, and instantiating it for elements without one would be an error.
_COMPARISON_TRAITS = """
#include <type_traits>
#include <utility>
#include <QtCore/qlist.h>
namespace tarnwick_comparisons {
template <class T, class = void> struct equal : std::false_type {};
template <class T> struct equal<T, std::enable_if_t<std::is_convertible_v<
    decltype(std::declval<const T&>() == std::declval<const T&>()), bool>>> : std::true_type {};
template <class T, class = void> struct unequal : std::false_type {};
template <class T> struct unequal<T, std::enable_if_t<std::is_convertible_v<
    decltype(std::declval<const T&>() != std::declval<const T&>()), bool>>> : std::true_type {};
template <class T, class = void> struct ownHash : std::false_type {};
template <class T> struct ownHash<T, std::enable_if_t<std::is_convertible_v<
    decltype(qHash(std::declval<const T&>(), size_t())), size_t>>> : std::true_type {};
template <class E> E listElement(const QList<E>*);
template <class T> using elementOf = decltype(listElement(static_cast<const T*>(nullptr)));
template <class T, class = void> struct hashes : ownHash<T> {};
template <class T> struct hashes<T, std::void_t<elementOf<T>>> : hashes<elementOf<T>> {};
"""
_COMPARISON_TOKENS = {"equal": "==", "unequal": "!="}


def _probe_comparisons(tu, source, model, compared):
    """Fills CppClass.compares of the compared classes the headers declare (QObjects never
    compare by value): the translation unit is parsed again with one alias per class and
    operator whose type the compiler works out to true or false."""
    names = sorted(n for n in compared if n in model.classes and not model.is_qobject(n))
    if not names:
        return
    lines = [_COMPARISON_TRAITS]
    for i, name in enumerate(names):
        for trait in list(_COMPARISON_TOKENS) + ["hashes"]:
            lines.append("using %s_%d = std::integral_constant<bool, %s<::%s>::value>;" % (trait, i, trait, name))
    lines.append("}")
    probe = source + "\n".join(lines) + "\n"
    tu.reparse(unsaved_files=[(SOURCE_NAME, probe)], options=ci.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES)
    errors = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    if errors:
        raise RuntimeError("clang could not work out the comparisons:\n" + "\n".join(str(d) for d in errors[:10]))
    for c in tu.cursor.get_children():
        if c.kind != K.NAMESPACE or c.spelling != "tarnwick_comparisons":
            continue
        for alias in c.get_children():
            if alias.kind != K.TYPE_ALIAS_DECL:
                continue
            trait, _, index = alias.spelling.rpartition("_")
            if not alias.underlying_typedef_type.get_canonical().spelling.endswith("true>"):
                continue
            cls = model.classes[names[int(index)]]
            if trait == "hashes":
                cls.hashes = True
            else:
                cls.compares.append(_COMPARISON_TOKENS[trait])
