"""What every rule needs: the type names Python can see, and questions about the headers."""
import copy

from .. import typespell
from ..bound import MemberType

# Classes the core library registers itself; bindings may name them in signatures.
# Types the runtime converts without a class registration, and the class it registers itself.
VALUE_BUILTINS = {
    "QMetaObject", "QStringList", "QByteArrayList", "QString", "QByteArray", "QVariant", "QChar", "QList", "QMap",
    "QHash", "QMultiMap", "QMultiHash", "QPair", "std::pair", "QFlags", "QAnyStringView", "QStringView", "QByteArrayView",
    "QLatin1String", "QLatin1StringView", "QKeyCombination", "QJsonValue", "QSet", "QUrlTwoFlags",
}


def known_names(description, other_known=()):
    """Every type name a slot may use: bound here or elsewhere, or converted by the runtime."""
    return VALUE_BUILTINS | set(description.classes) | set(description.pending_classes) | set(other_known) | \
        set(description.global_enums) | \
        set(description.base_entries)    # entries of the registry without a class of their own


# Names that make a function unusable from Python wherever they appear: signal tags,
# property and binding machinery, private and std:: types (std::pair is a value), clang's
# placeholders ("<array>", "<function>"), and the tag types of Qt's transition overloads
# (bitmap(Qt::ReturnByValue)) and of its uninitialised constructors.
EXCLUDED_NAMES = {"QBindable", "QProperty", "QBindingStorage", "QPostEventList", "Qt::ReturnByValueConstant",
                  "Qt::Initialization"}
EXCLUDED_PREFIXES = ("QtPrivate::", "std::", "<")
EXCLUDED_SUFFIXES = ("QPrivateSignal", "Private")
NOT_EXCLUDED = {"std::pair"}

# Q_OBJECT / Q_GADGET boilerplate and other members that are never slots.
BOILERPLATE = {"metaObject", "qt_metacast", "qt_metacall", "tr", "trUtf8", "d_func",
               "qt_static_metacall", "qt_check_for_QGADGET_macro", "qt_check_for_QOBJECT_macro",
               "qt_getEnumMetaObject", "qt_getEnumName"}
# Implicit-sharing internals: how Qt shares the data is not part of the Python API.
SHARING_INTERNALS = {"detach", "isDetached", "data_ptr"}

# Text parameter types that only repeat an overload taking a QString.
STRING_VIEW_TYPES = {"QStringView", "QLatin1String", "QLatin1StringView", "QUtf8StringView",
                     "QAnyStringView", "const char*"}


def is_excluded_name(name):
    if name in NOT_EXCLUDED:
        return False
    return name in EXCLUDED_NAMES or name.startswith(EXCLUDED_PREFIXES) or name.endswith(EXCLUDED_SUFFIXES)


class Context:
    """The headers, the description and the known names, asked by every rule."""

    def __init__(self, model, description, known, registered=(), other_rules=()):
        self.model = model
        self.description = description
        # The class tables of the modules this one depends on: a subclass bound here keeps
        # what they say of the virtuals it inherits.
        self.other_rules = {r.name: r for r in other_rules}
        self.known = known
        # The classes some init registers (not those still pending): bases the runtime can
        # resolve, handlers it can attach.
        self.registered = set(registered)
        # Enums re-declared from an unbound base: base spelling -> home spelling (prepare.py).
        self.enum_homes = {}

    def class_rule(self, name):
        """The description's rule of a class, this module's or that of a module it depends on."""
        rule = self.description.classes.get(name)
        return rule if rule is not None else self.other_rules.get(name)

    # --- type knowledge -------------------------------------------------------------------
    def is_known_name(self, name):
        if is_excluded_name(name):
            return False
        if name in self.known:
            return True
        parts = name.split("::")
        for i in range(len(parts) - 1, 0, -1):
            if "::".join(parts[:i]) in self.known:
                return True
        return False

    def is_bound_class(self, name):
        """Bound as a class somewhere (not a value the runtime converts)."""
        return name in self.known and name not in VALUE_BUILTINS

    def is_registered(self, name):
        return name in self.registered

    def unknown_names(self, names):
        return [n for n in names if not self.is_known_name(n)]

    def function_unknowns(self, f):
        names = list(f.result_class_names)
        for p in f.params:
            names += p.class_names
        return self.unknown_names(names)

    def is_copyable(self, name):
        cls = self.model.classes.get(name)
        if cls is None:
            return False   # only declared here: nothing Python could copy
        return not any(f.kind == "ctor" and f.is_copy_ctor and (f.is_deleted or f.access != "public")
                       for f in cls.functions)

    def lacks_default_constructor(self, name):
        """A copyable class without a public default constructor: the runtime cannot make the
        object a by-value result of it is assigned into."""
        cls = self.model.classes.get(name)
        if cls is None or not self.is_copyable(name) or cls.from_template:
            return False   # a list class takes its template base's constructors (QItemSelection)
        ctors = [f for f in cls.functions if f.kind == "ctor"]
        return bool(ctors) and not any(f.access == "public" and not f.is_deleted and
                                       all(p.default is not None for p in f.params) for f in ctors)

    # --- the class's declarations ---------------------------------------------------------
    def unbound_base_declaring(self, cls, enum_name):
        """The direct base of cls that nobody binds and that declares the enum, or None."""
        for base in cls.bases:
            base_cls = self.model.classes.get(base)
            if base_cls is not None and not self.is_known_name(base) and \
                    any(e.name == enum_name for e in base_cls.enums):
                return base_cls
        return None

    def wrapped_base(self, name, parents=()):
        """The first base (along first bases) that is bound anywhere, or "". Bases the
        description declares as further parents are not the first wrapped base."""
        for base in self.model.subclass_chain(name)[1:]:
            if self.is_bound_class(base) and base not in parents:
                return base
        return ""

    def overrides_base(self, cls, f):
        """A base declares the virtual f and offers it as a slot (a base nobody binds, such as
        QSGMaterial, has no slot to offer, nor does a bound base whose description leaves it
        out, QObject's connectNotify: the first class that declares it again gets the plain
        slot)."""
        key = f.key()
        for base in self.model.subclass_chain(cls.name)[1:]:
            if not self.is_bound_class(base):
                continue
            rule = self.description.classes.get(base)
            for g in self.model.classes[base].functions:
                if g.is_virtual and g.key() == key and not (rule is not None and is_rejected(rule, g)):
                    return True
        return False

    def protected_enum(self, name, t):
        """The protected enum of class name or one of its bases that type t names
        ("QAbstractSlider::SliderChange"), else None."""
        scope, _, enum_name = t.rpartition("::")
        if scope not in self.model.subclass_chain(name):
            return None
        return next((e for e in self.model.classes[scope].protected_enums if e.name == enum_name), None)

    @staticmethod
    def inherited_from_template(cls):
        """Members of a template base (QList<QPoint> of QPolygon) that Python sees on the
        class: those the class does not hide by declaring the same name itself."""
        own = {f.name for f in cls.functions}
        return [f for f in cls.from_template if f.name not in own and f.name != "operator="]


def is_rejected(rule, f):
    """The description leaves f out: by name ("operator()" too) or by "name(parameter types)"."""
    for r in rule.reject:
        if r == f.name:
            return True
        if "(" in r:
            # "operator()(QStringView, QStringView)": the call operator's name holds "()".
            cut = r.index("(", len("operator()")) if r.startswith("operator()(") else r.index("(")
            name, sig = r[:cut], r[cut + 1:]
            if name == f.name and sig.rstrip(")") == signature_types(f):
                return True
    return False


def is_string_view_twin(f, siblings):
    """True when f differs from another overload only by taking a string view (or a
    const char*) where that overload takes a QString, or a byte array view where it takes
    a QByteArray: Python passes the same str or bytes to both."""
    for i, p in enumerate(f.params):
        if p.type in STRING_VIEW_TYPES:
            owners = ("const QString&", "QString")
        elif p.type == "QByteArrayView":
            owners = ("const QByteArray&", "QByteArray")
        else:
            continue
        for g in siblings:
            if g is f or g.name != f.name or g.kind != f.kind or len(g.params) != len(f.params):
                continue
            if g.params[i].type not in owners:
                continue
            if all(a.type == b.type for j, (a, b) in enumerate(zip(f.params, g.params)) if j != i):
                return True
    return False


def signature_types(f, params=None):
    """The parameter types of f as the description writes them: "int, const QString&"."""
    return ", ".join(p.type for p in (f.params if params is None else params))


def renamed(f, name):
    g = copy.copy(f)
    g.name = name
    return g


def member_type_of(owner, f):
    """The type of a pointer to member function f of class owner (noexcept left out: a
    noexcept function converts to it, and no two overloads differ by it alone)."""
    return MemberType(owner, f.result, [p.type for p in f.params], f.is_const, f.ref_qualifier)


def ownership_key(function_name, param_name):
    """The description's ownership key of a parameter ("postEvent.event") or result ("take.return")."""
    return "%s.%s" % (function_name, param_name)


def param_ownership(rule, function_name, p):
    """The ownership rule of a pointer parameter or a list of pointers, element by element; a
    value parameter of the same name (an overload's: setStyle(QStyle*) and
    setStyle(const QString&)) has nothing to own."""
    if not (p.type.endswith("*") or typespell.is_pointer_list(p.type)):
        return None
    return rule.ownership.get(ownership_key(function_name, p.name))
