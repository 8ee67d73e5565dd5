"""What the rules hand the emitter: per bound class its slots, shell and enums, as data.

A slot says what it does (its kind), with which member, arguments, checks and result
handling; the emitter alone turns that into C++ text.
"""
import re
from dataclasses import dataclass, field
from typing import List, Optional

from . import cppmodel
from .description import ClassRule

# Ranks of the slot groups in declaration order.
RANK_NEW, RANK_DELETE, RANK_MEMBER, RANK_TO_STRING, RANK_NONZERO, RANK_HASH, RANK_FIELD = range(7)


class SlotKind:
    """What a slot does. "member" names the function, field, operator token or test."""
    CONSTRUCT = "construct"                # new object (of the shell when the class has one)
    DESTROY = "destroy"                    # delete the object
    CALL = "call"                          # member function of the object
    STATIC_CALL = "static_call"            # static function of the class
    PROTECTED_CALL = "protected_call"      # protected member function, through a pointer to it
    PROTECTED_STATIC_CALL = "protected_static_call"
    BASE_CALL = "base_call"                # the class's own implementation of a virtual (py_q_)
    # The same for a protected virtual. Outside the class only a pointer to member reaches it,
    # and that call dispatches virtually: it marks the object, so that a shell's override runs
    # its C++ implementation instead of the Python override.
    PROTECTED_BASE_CALL = "protected_base_call"
    GUARDED_CALL = "guarded_call"          # a pure virtual, through the vtable, not re-entered
    PROTECTED_GUARDED_CALL = "protected_guarded_call"
    FIELD_GET = "field_get"
    FIELD_SET = "field_set"
    CONVERSION = "conversion"              # operator T()
    ASSIGN = "assign"                      # operator=, the object itself returned
    PROTECTED_ASSIGN = "protected_assign"  # a protected operator=
    COMPARE = "compare"                    # object <token> argument, a bool
    BINARY = "binary"                      # object <token> argument
    INPLACE = "inplace"                    # object <token>= argument, the object itself returned
    UNARY = "unary"                        # <token> object
    PREFIX = "prefix"                      # ++object / --object, the object itself returned
    SUBSCRIPT = "subscript"                # object[argument]
    CALL_OPERATOR = "call_operator"        # object(arguments)
    TO_STRING = "to_string"                # QDebug's text of the value (member "qdebug") or address ("pointer")
    TO_STRING_EXPRESSION = "to_string_expression"   # member: an expression of the description
    TRUTH_VALUE = "truth_value"            # member: the test (isValid, isNull, isEmpty)
    HASH = "hash"                          # Qt's qHash of the value, for Python's hash()


# Slots that reach a protected member through the class's access class.
PROTECTED_KINDS = {SlotKind.PROTECTED_CALL, SlotKind.PROTECTED_STATIC_CALL, SlotKind.PROTECTED_BASE_CALL,
                   SlotKind.PROTECTED_GUARDED_CALL, SlotKind.PROTECTED_ASSIGN}


class Handling:
    """How the value of the call reaches Python."""
    VALUE = "value"                # a copy of the value (a reference result is copied)
    ADDRESS = "address"            # an address into the object: of the referenced value (const), or the
                                   # pointer result itself; its wrapper depends on the object's
    REFERENCED = "referenced"      # the referenced object itself, as a pointer
    SELF = "self"                  # the wrapped object itself, after the statement
    SELF_ADDRESS = "self_address"  # the wrapped object itself, as the operator's reference result
    META_COPY = "meta_copy"        # an owned copy of *result made through its meta type, None for null
    POINTEE_VALUE = "pointee_value"   # *result converted as a value the runtime converts (QVariant), None for null
    HEAP_COPY = "heap_copy"        # a value Python owns, copied onto the heap: the runtime could not
                                   # make the storage a by-value result is assigned into


# How a negative test becomes a truth value: true when the object is not null, not empty.
NEGATED_TESTS = {"isNull", "isEmpty"}
TRUTH_TESTS = ("isEmpty", "isValid", "isNull")   # in the order the derivation prefers them


@dataclass
class SlotParam:
    type: str
    name: str
    default: Optional[str] = None
    ownership: Optional[str] = None   # "cpp", "python" or "this": the ownership marker
    as_bytes: bool = False            # a const char* that Python passes as a QByteArray
    as_buffer: bool = False           # a char* (const char*) that Python passes as a (writable) buffer
    const_ref: bool = False           # passed as a const reference to type (implicit copy)
    refuses_none: bool = False        # a pointer Qt dereferences: None and deleted objects do not convert
    # A pointer that takes None: why (rules/pointers.py: a null default, a clearing setter, a
    # QObject's parent, the description's accepts_none, Qt's source); None for any other parameter.
    takes_none: Optional[str] = None
    # A pointer that refuses None: why (an event, the description's refuses_none, no evidence).
    refuses_why: Optional[str] = None
    keep_alive: bool = False          # the object keeps a pointer to the argument, which must outlive it
    keep_while_set: bool = False      # of keep_alive, a setter's: held until the setter is given another
    unwatched: bool = False           # one the object never notices the deletion of: a kept argument, or
                                      # the part a setter gives whose getter is an unwatched result
    releases_kept: bool = False       # the object stops pointing to the argument an addition kept
    strict: bool = False              # converts only what the strict pass takes, in both passes
    waits_for_threads: bool = False   # with it the call waits for a thread that may run Python
    needed_by_this: bool = False      # the object made needs the argument (rules/sources.py)
    paints_on: bool = False           # a painter begins on the argument, a paint device (rules/painters.py)
    # A protected enum of the class (QAbstractSlider::SliderChange), which the wrapper cannot
    # name: Python passes an int, handed on as that enum named through the access class.
    protected_enum: Optional[str] = None
    # A text the virtual function writes through the pointer (javaScriptPrompt's QString*
    # result): Python passes nothing for it, and the slot returns it after the function's result.
    out: bool = False


@dataclass
class Check:
    """An argument check made before the call (see README: "checks")."""
    kind: str                 # index, below, within, nonnegative, count, span, range, nonempty, bytes, buffer, divisor,
                              # size, atmost, overflow, opens, closes, requires, holds, fits, inert,
                              # deletable, names_member
    names: List[str]          # the parameters (or constants) it tests
    bound: Optional[str] = None   # within, size, atmost: the upper bound, any expression of the description
    where: str = ""           # the function's signature, named in the error message
    operator: str = ""        # overflow: the arithmetic of the operator ("+" for += too)
    fuzzy: bool = False       # divisor: Qt asserts the divisor is not fuzzily zero (else: not zero or NaN)
    expression: bool = False  # holds, fits, requires: names holds C++ text rather than parameter names
    reason: str = ""          # holds, requires of C++ text: what the error says is missing


@dataclass
class Result:
    type: str = "void"        # the C++ result as the headers spell it
    handling: str = Handling.VALUE
    ownership: Optional[str] = None
    through_python: bool = False   # PyObject*: the result with the texts written through pointers
    needs_this: bool = False       # the value needs the object called (rules/sources.py)
    # A protected enum of the class (QAbstractItemView::State, QSqlResult::BindingSyntax), which
    # the wrapper cannot name: Python receives its value as an int, and the member's type names
    # the enum through the access class.
    protected_enum: Optional[str] = None
    keep_alive: bool = False       # the result points into the object, which lives as long as it
    unwatched: bool = False        # a part the object uses without noticing its deletion


@dataclass
class PropertyAccessors:
    """The functions a Qt property's READ and WRITE name ("" for none)."""
    name: str
    getter: str
    setter: str


@dataclass
class MemberType:
    """The exact type of a non-static member function, so that a pointer to it names one
    overload: R (owner::*)(params) const &."""
    owner: str
    result: str
    params: List[str]
    is_const: bool = False
    ref_qualifier: str = ""


@dataclass
class Slot:
    name: str
    kind: str
    member: str = ""
    params: List[SlotParam] = field(default_factory=list)   # what Python passes (not the object)
    result: Result = field(default_factory=Result)
    checks: List[Check] = field(default_factory=list)
    through_shell: bool = False   # CONSTRUCT: makes the shell
    member_type: Optional[MemberType] = None   # protected non-static members: the pointer's type
    rank: int = RANK_MEMBER
    sort_name: str = ""
    subrank: int = 0

    def param_key(self):
        return ", ".join("%s %s" % (p.type, p.name) for p in self.params)

    def sort_key(self):
        # A py_q_ slot follows the overload it calls; a field's setter precedes its getter.
        field = self.subrank if self.kind in (SlotKind.FIELD_SET, SlotKind.FIELD_GET) else 0
        return (self.rank, self.sort_name, field, self.param_key(), self.subrank)

    def meta_count(self):
        """Meta methods moc makes of this slot: itself plus one per omitted trailing default."""
        return 1 + sum(1 for p in self.params if p.default is not None)


@dataclass
class ShellOverride:
    name: str
    result: str
    params: List[SlotParam]
    is_const: bool
    is_noexcept: bool
    ref_qualifier: str
    argument_types: List[str]     # overrideArgumentTypes: result ("" for void), then parameters
    fallback: Optional[str]       # class whose implementation runs without a Python method; None when pure
    python_callable: bool = True  # False for a pure virtual with types Python cannot see
    result_to_cpp: bool = False   # the result points to a wrapped object that C++ takes over
    # A protected virtual: a py_q_ slot reaches the C++ implementation through a virtual call
    # that marks the object; the override then runs its fallback instead of Python.
    honours_base_call: bool = False
    # A byte buffer and its length (char* data, qint64 maxlen): the position of the pointer
    # among the parameters, else None. Python gets exactly that many bytes: a writable
    # memoryview whose bytes reach a char* buffer when the override returns, bytes of a
    # const char* one.
    buffer: Optional[int] = None
    # A pointer result the caller cannot do without: when the Python method gives null (it
    # raised, returned None or what does not convert), the C++ implementation runs instead.
    null_falls_back: bool = False
    # Texts and numbers passed by non-const reference (validate(QString& input, int& pos)):
    # their positions among the parameters. Python gets their values and returns the new
    # ones with its result, which reach the caller's arguments.
    in_out: List[int] = field(default_factory=list)
    # Objects the receiver takes over (the item a layout's addItem is given: ownership "cpp"
    # on the declaring class's slot): their positions among the parameters. A wrapper made for
    # one stays with its object after the call instead of letting go of a lent object.
    taken: List[int] = field(default_factory=list)
    # For a pure virtual among them (null_falls_back, no C++ implementation): the bound class
    # (with a shell) whose default-made shell answers instead, one that does nothing
    # (QQuickFramebufferObject's renderer), since Qt uses the result without a null test.
    stand_in: Optional[str] = None
    # Qt gets the value it offered, whatever a Python override answers, for some values of an
    # enum parameter: (the enum parameter, its qualified values, the parameter offered).
    keeps_offered: Optional[tuple] = None
    # An item at an index that Qt dereferences below the count another virtual answers
    # (counted_by): (that virtual, the index parameter, the class whose default-made shell, one
    # per process, answers for a null from Python below the count, which is reported).
    counted_by: Optional[tuple] = None
    # A const void function whose parameters are all pointers to numbers only writes them: the
    # C++ implementation fills them first (zeroes where there is none), so that a Python
    # override, which cannot write a number through them, leaves Qt's values, never garbage.
    fills_outputs: bool = False
    # Texts the function writes through a pointer (javaScriptPrompt's QString* result): their
    # positions among the parameters. Python does not get them; it returns their values with
    # its result, which are written where the pointers point.
    out: List[int] = field(default_factory=list)
    # The tests a void virtual's C++ implementation runs under in its shell (checked_fallback:
    # the description's "holds" checks of the virtual, of its parameters): when Qt calls it with
    # arguments that fail one, nothing runs, as Python's call would raise.
    fallback_checks: List[Check] = field(default_factory=list)


@dataclass
class Watch:
    """The QObject a value points into without owning it: its wrapper watches it."""
    accessor: str             # the const member function that returns it (never dereferenced)
    target: str               # the QObject class it returns a pointer to
    function: bool = False    # accessor is a function of an init include taking the value


@dataclass
class DownCastCase:
    """A class a handler names: for these discriminator values (without values: when `test`
    reads true, as a fallback does) and only while each further member of `where` has its value."""
    values: List[int]
    class_name: str
    where: List[tuple] = field(default_factory=list)   # (member read, required value)
    # The class reaches the base through a further base: the object starts before the address
    # given, and the handler returns its start.
    moves: bool = False
    test: Optional[str] = None


@dataclass
class FieldCast:
    """The cast template Qt takes an object of the class for a subclass with, by its fields."""
    template: str                 # "qstyleoption_cast"
    classes: List[str]            # the classes below the class the cast is asked about, deepest first


@dataclass
class DownCast:
    """A down-cast handler of the init: by the value of the base's discriminator, the bound
    class the object is presented as."""
    base: str
    discriminator: str            # the member read: "type()" calls it, "type" reads the field
    # The base has a virtual table: a case names its class only when the object is one (an
    # event of a type number whose object is a plain QEvent, such as a sliced clone, is not).
    checks_type: bool
    cases: List[DownCastCase]     # the classes bound in this build
    # Cases in turn, the discriminator read anew for each (a virtual one that Python may
    # answer differently each time), rather than one switch.
    ordered: bool = False
    fallback: Optional[DownCastCase] = None


@dataclass
class BoundClass:
    rule: ClassRule
    cpp: Optional[cppmodel.CppClass]
    is_qobject: bool = False
    has_shell: bool = False
    base_name: str = ""
    flags: int = 0                # protocolFlags of the registration
    slots: List[Slot] = field(default_factory=list)
    shell_ctors: List[List[SlotParam]] = field(default_factory=list)
    shell_overrides: List[ShellOverride] = field(default_factory=list)
    shell_virtual_dtor: bool = True
    shell_registry: bool = False   # new_ slots record shells: the class has no virtual destructor
    registers_meta_type: bool = False   # a value without new_ slots: the init registers its meta type
    enums: list = field(default_factory=list)     # (emitted name, Enum, [flag alias names])
    # Flag types that also take the bits of further enums the class re-declares: (flag type,
    # [enum names]), declared to the runtime by the init (QUrl::FormattingOptions).
    combined_flags: list = field(default_factory=list)
    further_bases: List[str] = field(default_factory=list)  # bound public bases after the first
    hand_written: str = ""
    hand_written_constructors: str = ""
    watch: Optional[Watch] = None
    field_cast: Optional[FieldCast] = None
    # The Qt properties the class declares, with their getters and setters, which the init records.
    property_accessors: List[PropertyAccessors] = field(default_factory=list)
    skipped: List[str] = field(default_factory=list)  # human-readable notes for the report

    @property
    def name(self):
        return self.rule.name

    def reaches_protected(self):
        """Whether a slot reaches a protected member: the wrapper then needs the access class."""
        return any(s.kind in PROTECTED_KINDS for s in self.slots)

    def declaration_order(self):
        """The wrapper's slots as declared: generated slots, hand-written constructors right
        after the generated new_ slots (first without any), the other hand-written slots last. Entries are Slot
        objects, or for hand-written ones their names."""
        out, ctors = [], hand_written_slot_names(self.hand_written_constructors)
        if not any(s.name.startswith("new_") for s in self.slots):
            out, ctors = ctors, []      # first, where the new_ slots would stand
        for i, s in enumerate(self.slots):
            out.append(s)
            if s.name.startswith("new_") and (i + 1 == len(self.slots) or not self.slots[i + 1].name.startswith("new_")):
                out += ctors
                ctors = []
        return out + ctors + hand_written_slot_names(self.hand_written)

    def slot_names(self):
        """Every slot the wrapper declares, hand-written ones included."""
        return [s if isinstance(s, str) else s.name for s in self.declaration_order()]

    @property
    def c_name(self):
        return self.rule.c_name


_HAND_WRITTEN_SLOT = re.compile(r"^  (?! )[^(/{}]*?\b(\w+)\(", re.M)


def hand_written_slot_names(text):
    """Names of the slots a hand-written snippet declares, in order: every line indented
    by exactly two blanks that starts a declaration "type name(" (bodies are indented deeper),
    up to a private or protected section, where the snippet keeps its own helpers."""
    text = re.split(r"^(?:private|protected):", text, maxsplit=1, flags=re.M)[0]
    return _HAND_WRITTEN_SLOT.findall(text)


def hand_written_parameters(text, name):
    """The parameters of every hand-written slot of that name, as (type, name) pairs."""
    text = re.split(r"^(?:private|protected):", text, maxsplit=1, flags=re.M)[0]
    out = []
    for m in _HAND_WRITTEN_SLOT.finditer(text):
        if m.group(1) != name:
            continue
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        params, current, angle = [], "", 0
        for c in text[m.end():i - 1]:
            angle += {"<": 1, ">": -1}.get(c, 0)
            if c == "," and angle == 0:
                params.append(current)
                current = ""
            else:
                current += c
        for p in params + [current]:
            declared = re.match(r"(.*?)(\w+)$", p.split("=")[0].strip(), re.S)
            if declared:
                out.append((declared.group(1).strip(), declared.group(2)))
    return out
