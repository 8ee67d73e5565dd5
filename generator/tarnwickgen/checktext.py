"""The C++ of a check's test from its model (rules/notation.py)."""
from .rules import notation as n

OPERATORS = {"and": "&&", "or": "||"}
CONSTANTS = {"int.max": "INT_MAX", "int.min": "INT_MIN", "qint64.min": "std::numeric_limits<qint64>::min()"}


def cpp(node, b=None, obj="theWrappedObject"):
    """The C++ of a test: a model, or C++ the generator wrote itself (None: a check without that
    test). b: the bound class (a shell's name); obj: how the slot names the object."""
    if node is None or isinstance(node, str):
        return node
    return _Printer(b, obj).text(node)


class _Printer:
    def __init__(self, b, obj):
        self.b, self.obj = b, obj

    def text(self, x):
        return getattr(self, "_" + type(x).__name__)(x)

    def _Literal(self, x):
        return x.text

    def _Null(self, x):
        return "nullptr"

    def _Constant(self, x):
        return CONSTANTS[x.name]

    def _EnumValue(self, x):
        return "%s::%s" % (x.scope, x.key)

    def _Parameter(self, x):
        return x.name

    def _Self(self, x):
        return self.obj

    def _Group(self, x):
        return "(%s)" % self.text(x.inner)

    def _Member(self, x):
        target = self.text(x.target)
        if x.protected_class:
            member = "(%s->*&TarnwickProtectedAccess_%s::%s)" % (target, x.protected_class, x.name)
        else:
            member = "%s%s%s" % (target, "->" if x.through_pointer else ".", x.name)
        return member if x.args is None else "%s(%s)" % (member, ", ".join(self.text(a) for a in x.args))

    def _Call(self, x):
        args = [self.text(a) for a in x.args]
        if x.name == "max":
            return "qMax(%s)" % ", ".join(args)
        if x.name == "abs":
            return "qAbs(%s)" % ("qint64(%s)" % args[0] if x.wide else args[0])
        if x.name == "finite":
            return "qIsFinite(%s)" % args[0]
        if x.name == "shell":
            # A class without a virtual destructor keeps its shells in a registry; the others
            # know their class.
            shell = "TarnwickShell_" + self.b.c_name
            if self.b.shell_registry:
                return "TarnwickShellRegistry<%s>::contains(%s)" % (shell, args[0])
            return "dynamic_cast<%s*>(%s) != nullptr" % (shell, args[0])
        if x.name == "default":
            return "*%s == %s()" % (args[0], self.b.cpp.name)
        return "%s(%s)" % (x.function, ", ".join(args))

    def _Unary(self, x):
        operand = self.text(x.operand)
        if isinstance(x.operand, (n.Binary, n.Unary)) or \
                isinstance(x.operand, n.Call) and x.operand.name in ("shell", "default"):
            operand = "(%s)" % operand
        return ("!" if x.op == "not" else "-") + operand

    def _Binary(self, x):
        left = self.text(x.left)
        if x.wide:
            left = "qint64(%s)" % left
        return "%s %s %s" % (left, OPERATORS.get(x.op, x.op), self.text(x.right))
