"""docs/none-for-pointers.md and the bindings agree: every parameter the list says takes None
takes it on an object of its class however the binding lets Python call the function (the
object's method, the class's function given the object, which for a virtual function is what
super() calls), and a call with None there and ordinary arguments elsewhere runs; every
parameter it says refuses None refuses it there."""
import os
import re
import sys
import unittest

import Tarnwick.Qt
from Tarnwick.QtCore import QCoreApplication

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sweep"))
from sweep_driver import (CLASS_WRAPPER, CppNames, Values, constant, constructor_overloads, denied, plain,  # noqa: E402
                          unmarked)

LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "docs", "none-for-pointers.md")
SECTIONS = {"Takes None beyond the rules": True, "Takes None by Qt's source": True,
            "Refuses None despite the rules": False}
ENTRY = re.compile(r"`(\w+)\.(\w+)`")
REFUSAL = "not take None"

# The applications are the one there is.
APPLICATIONS = {"QCoreApplication", "QGuiApplication", "QApplication"}
# Functions whose other arguments a test cannot make here: their parameters' types are checked.
UNCALLED = {("QMetaType", "load"): "its QDataStream is not bound",
            ("QMetaType", "save"): "its QDataStream is not bound",
            ("QOpenGLFramebufferObject", "blitFramebuffer"): "frame buffers need an OpenGL context"}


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


class Entry:
    def __init__(self, values, cls, function, parameter):
        self.values, self.cls, self.function, self.parameter = values, cls, function, parameter

    def instance(self):
        if self.cls.__name__ in APPLICATIONS:
            return QCoreApplication.instance()
        if self.cls.__name__ == "QScreen":
            return QCoreApplication.instance().primaryScreen
        maker = self.values.maker(self.cls)
        if maker is None:
            # A class Python can only subclass (an abstract model, an item view's base).
            maker = self.values.maker(type("Listed" + self.cls.__name__, (self.cls,), {}))
        return maker.make() if maker else None

    def overloads(self, member):
        """(types, names, whether it takes the object first) of each overload that has the
        parameter as a pointer, without the object's own pointer."""
        found = []
        for types, names in zip(member.parameterTypes(), member.parameterNames()):
            of_object = bool(names) and names[0] in ("theWrappedObject", "self")   # generated, hand-written
            types, names = tuple(types[of_object:]), tuple(names[of_object:])
            if self.parameter in names and is_pointer(types[names.index(self.parameter)]):
                found.append((types, names, of_object))
        return found

    def arguments(self, types, names):
        """None for the parameter, ordinary values for the others: None for a pointer to what no
        bound class is (an out parameter, a void*), 0 for an OpenGL number."""
        args = []
        for t, name in zip(types, names):
            t = unmarked(t)
            pointee, pointer = plain(t)
            if name == self.parameter or (pointer and pointee != "char" and
                                          not isinstance(self.values.resolve(pointee), CLASS_WRAPPER)):
                args.append(None)
                continue
            value = constant(0) if pointee.startswith("GL") else self.values.sane(t)
            if value is None:
                return None
            args.append(value.make())
        return args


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
        if not takes:
            return
        for types, names in overloads:
            args = entry.arguments(types, names)
            if args is not None:
                self.call(entry, lambda: entry.cls(*args))
                return
        self.fail("no ordinary arguments for the other parameters of %s" % overloads)

    def check_function(self, entry, takes):
        """The object's method and the class's function (what super() calls of a virtual one) each
        take None for the parameter where they offer it; a call of the object's method (of the
        class's static function where no object is made) runs with it."""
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
            if not takes:
                self.assertEqual(taking, [], route)
                continue
            self.assertTrue(taking, "%s refuses None: %s" % (route, overloads))
            why = UNCALLED.get((entry.cls.__name__, entry.function))
            if not called or why or denied(entry.cls.__name__, entry.function):
                continue   # a modal loop that waits for a user, a process of its own
            for types, names, of_object in taking:
                args = entry.arguments(types, names)
                if args is not None and (obj is not None or not of_object):
                    self.call(entry, lambda: member(*args), route)
                    break
            else:
                self.fail("%s: no object or ordinary arguments for the other parameters of %s" % (route, taking))
        self.assertTrue(exposed, "no overload has the parameter")

    def call(self, entry, call, route="the constructor"):
        try:
            call()
        except Exception as e:   # a check of an ordinary argument may refuse the call; None must pass
            self.assertNotIn(REFUSAL, str(e), route)
            self.assertNotIn("wrong arguments", str(e), route)
            self.assertNotIn("Could not find matching overload", str(e), route)


if __name__ == "__main__":
    unittest.main()
