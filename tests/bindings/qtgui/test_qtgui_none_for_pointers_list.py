"""docs/none-for-pointers.md and the bindings agree: every parameter the list says takes None
takes it on an object of its class however the binding lets Python call the function (the
object's method, the class's function given the object, which for a virtual function is what
super() calls), and a call with None there and ordinary arguments elsewhere reaches the function
and returns; every parameter it says refuses None refuses it there, and a call with None is
refused as None is."""
import os
import re
import sys
import unittest

import Tarnwick.Qt
from Tarnwick.QtCore import QCoreApplication

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sweep"))
from sweep_driver import (CLASS_WRAPPER, PREPARED_WITHOUT_MAKER, CppNames, Values, constant,  # noqa: E402
                          constructor_overloads, dead, denied, plain, prepared, unmarked)

LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "docs", "none-for-pointers.md")
SECTIONS = {"Takes None beyond the rules": True, "Takes None by Qt's source": True,
            "Refuses None despite the rules": False}
ENTRY = re.compile(r"`(\w+)\.(\w+)`")
# What the runtime says of a None a parameter refuses, naming the parameter.
REFUSAL = "the parameter %s does not take None"

# The applications are the one there is.
APPLICATIONS = {"QCoreApplication", "QGuiApplication", "QApplication"}
# Functions whose other arguments a test cannot make here: their parameters' types are checked.
UNCALLED = {("QMetaType", "load"): "its QDataStream is not bound",
            ("QMetaType", "save"): "its QDataStream is not bound",
            ("QOpenGLFramebufferObject", "blitFramebuffer"): "frame buffers need an OpenGL context"}
# Refused parameters whose None goes on to another overload, as the list says (an action without
# text, a widget looked for): an object of the parameter's class whose C++ side is gone, which
# only that overload could take, is refused there.
GOES_ON = {("QWidget", "addAction"), ("QLayout", "setAlignment")}
# Ordinary numbers that the function's own checks take, where the sweep's would be refused.
ORDINARY = {"index": 0}
# What the objects made need alive while they are called.
HELD = []


def listed():
    """(module, class, function, parameter, whether it takes None) of every entry of the list."""
    entries, takes, module = [], None, None
    with open(LIST, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                takes = SECTIONS.get(line[3:].strip())
            elif line.startswith("### "):
                module = line[4:].strip()
            elif line.startswith("- `") and takes is not None:
                name, _, rest = line[3:].partition("`: ")
                entries += [(module, name, function, parameter, takes) for function, parameter in ENTRY.findall(rest)]
    return entries


def is_pointer(type_name):
    t, pointer = plain(unmarked(type_name))
    return pointer and t != "PyObject"


def refuses(type_name):
    return type_name.startswith("TarnwickNotNull<") or "<TarnwickNotNull<" in type_name


def decorates(member):
    """Whether the member is a decorator's, whose slots take the object first under any name:
    its text leaves that parameter out."""
    shown = re.match(r"X\.\w+\((.*)\)", member.__doc__ or "")
    longest = max((len(names) for names in member.parameterNames()), default=0)
    return shown is not None and len([p for p in shown.group(1).split(", ") if p]) == longest - 1


def in_a_handshake():
    """A DTLS client whose handshake runs: it sent its hello to a port nobody answers."""
    from Tarnwick.QtNetwork import QDtls, QHostAddress, QSslConfiguration, QSslSocket, QUdpSocket
    socket = QUdpSocket()
    socket.bind(QHostAddress(QHostAddress.SpecialAddress.LocalHost), 0)
    dtls = QDtls(QSslSocket.SslMode.SslClientMode)
    configuration = QSslConfiguration.defaultDtlsConfiguration()
    configuration.setPeerVerifyMode(QSslSocket.PeerVerifyMode.VerifyNone)
    dtls.setDtlsConfiguration(configuration)
    dtls.setPeer(QHostAddress(QHostAddress.SpecialAddress.LocalHost), 9)
    assert dtls.doHandshake(socket), dtls.dtlsErrorString()
    HELD.append(socket)
    return dtls


def with_sections():
    """A header whose model gives it sections."""
    from Tarnwick.QtCore import Qt
    from Tarnwick.QtGui import QHeaderView, QStandardItemModel
    header = QHeaderView(Qt.Orientation.Horizontal)
    model = QStandardItemModel(2, 2)
    header.setModel(model)
    HELD.append(model)
    return header


# Objects a function needs in a state of their own before it reaches Qt.
INSTANCES = {("QDtls", "handleTimeout"): in_a_handshake, ("QHeaderView", "initStyleOptionForIndex"): with_sections}


class Entry:
    def __init__(self, values, cls, function, parameter):
        self.values, self.cls, self.function, self.parameter = values, cls, function, parameter

    def instance(self):
        name = self.cls.__name__
        if name in APPLICATIONS:
            return QCoreApplication.instance()
        if name == "QScreen":
            return QCoreApplication.instance().primaryScreen
        if (name, self.function) in INSTANCES:
            return INSTANCES[name, self.function]()
        if name in PREPARED_WITHOUT_MAKER:
            return prepared(name)   # a document's layout, which lives as long as its document
        maker = self.values.maker(self.cls)
        if maker is None:
            # A class Python can only subclass (an abstract model, an item view's base).
            maker = self.values.maker(type("Listed" + name, (self.cls,), {}))
        return maker.make() if maker else None

    def overloads(self, member, every=False):
        """(types, names, whether it takes the object first) of each overload that has the
        parameter as a pointer (every: of each overload), without the object's own pointer."""
        found = []
        decorator = decorates(member)
        for types, names in zip(member.parameterTypes(), member.parameterNames()):
            # The object is the first parameter of a generated or hand-written slot of it.
            of_object = bool(names) and (decorator or names[0] in ("theWrappedObject", "self"))
            types, names = tuple(types[of_object:]), tuple(names[of_object:])
            if every or (self.parameter in names and is_pointer(types[names.index(self.parameter)])):
                found.append((types, names, of_object))
        return found

    def arguments(self, types, names, given=None):
        """given (None) for the parameter, ordinary values for the others: None for a pointer to
        what no bound class is (an out parameter, a void*), 0 for an OpenGL number."""
        args = []
        for t, name in zip(types, names):
            t = unmarked(t)
            pointee, pointer = plain(t)
            if name == self.parameter:
                args.append(given)
                continue
            if pointer and pointee != "char" and not isinstance(self.values.resolve(pointee), CLASS_WRAPPER):
                args.append(None)
                continue
            value = constant(0) if pointee.startswith("GL") else \
                constant(ORDINARY[name]) if name in ORDINARY and pointee == "int" else self.values.sane(t)
            if value is None:
                return None
            args.append(value.make())
        return args

    def gone(self, types, names):
        """An object of the parameter's class whose C++ side is gone, or None."""
        pointee, _ = plain(unmarked(types[names.index(self.parameter)]))
        cls = self.values.resolve(pointee)
        maker = self.values.maker(cls) if isinstance(cls, CLASS_WRAPPER) else None
        return dead(maker.spelling, maker.make).make() if maker else None


class ListAndBindingsAgree(unittest.TestCase):
    def test_each_listed_parameter(self):
        values = Values(CppNames(), lambda line: None)
        entries = listed()
        self.assertGreater(len(entries), 400)
        for module, name, function, parameter, takes in entries:
            with self.subTest("%s.%s.%s" % (name, function, parameter), takes=takes):
                cls = getattr(Tarnwick.Qt, name, None)
                if cls is None:
                    self.assertEqual(module, "QtWebEngineWidgets", "%s is not bound" % name)
                    continue   # registered by a host that starts the web engine
                entry = Entry(values, cls, function, parameter)
                if function == name:
                    self.check_constructor(entry, takes)
                else:
                    self.check_function(entry, takes)

    def check_constructor(self, entry, takes):
        overloads = [(types, names) for types, names in constructor_overloads(entry.cls, with_names=True)
                     if entry.parameter in names]
        self.assertTrue(overloads, "no constructor has the parameter")
        for types, names in overloads:
            args = entry.arguments(types, names)
            if args is not None:
                call = lambda: entry.cls(*args)
                self.reached(entry, call) if takes else self.refused(entry, call)
                if takes and len([o for o in constructor_overloads(entry.cls) if len(o) == len(args)]) > 1:
                    gone = entry.arguments(types, names, entry.gone(types, names))
                    self.reached(entry, lambda: entry.cls(*gone), "the constructor given a deleted object")
                return
        self.fail("no ordinary arguments for the other parameters of %s" % overloads)

    def check_function(self, entry, takes):
        """The object's method and the class's function (what super() calls of a virtual one) each
        take None for the parameter where they offer it, or each refuse it; a call of the object's
        method (of the class's static function where no object is made) reaches the function
        with it, or is refused."""
        obj = entry.instance()
        routes = [("the class's function", getattr(entry.cls, entry.function), obj is None)]
        if obj is not None:
            routes.insert(0, ("the object's method", getattr(obj, entry.function), True))
        exposed = 0
        for route, member, called in routes:
            overloads = entry.overloads(member)
            if not overloads:
                continue
            exposed += 1
            taking = [o for o in overloads if not refuses(o[0][o[1].index(entry.parameter)])]
            self.assertEqual(bool(taking), takes, "%s: %s" % (route, overloads))
            why = UNCALLED.get((entry.cls.__name__, entry.function))
            if not called or why or denied(entry.cls.__name__, entry.function):
                continue   # a modal loop that waits for a user, a process of its own
            for types, names, of_object in taking or overloads:
                args = entry.arguments(types, names)
                if args is not None and (obj is not None or not of_object):
                    if takes:
                        self.reached(entry, lambda: member(*args), route)
                        if len([o for o in entry.overloads(member, every=True) if len(o[0]) == len(args)]) > 1:
                            # Another overload may have taken the None: an object of the
                            # parameter's class whose C++ side is gone is taken as None by this
                            # one alone.
                            gone = entry.arguments(types, names, entry.gone(types, names))
                            self.reached(entry, lambda: member(*gone), route + " given a deleted object")
                    elif (entry.cls.__name__, entry.function) in GOES_ON:
                        member(*args)   # another overload's
                        gone = entry.arguments(types, names, entry.gone(types, names))
                        self.assertRaises(ValueError, member, *gone)
                    else:
                        self.refused(entry, lambda: member(*args), route)
                    break
            else:
                self.fail("%s: no object or ordinary arguments for the other parameters of %s" % (route, overloads))
        self.assertTrue(exposed, "no overload has the parameter")

    def reached(self, entry, call, route="the constructor"):
        """The call with None reaches the function: it returns (no refusal of an argument, no
        wrong number of arguments, no deleted object, no check before the call)."""
        try:
            call()
        except Exception as e:
            self.fail("%s: %s: %s" % (route, type(e).__name__, str(e).splitlines()[0] if str(e) else ""))

    def refused(self, entry, call, route="the constructor"):
        with self.assertRaisesRegex(ValueError, re.escape(REFUSAL % entry.parameter), msg=route):
            call()


if __name__ == "__main__":
    unittest.main()
