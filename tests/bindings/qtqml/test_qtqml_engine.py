"""The QML engine from Python: registration, components created from QML text, contexts and
expressions, incubation, errors and warnings, property maps a QML write reaches, properties,
list references and script strings, and the interfaces Python implements for the engine
(URL interceptors, network access manager factories, parser status, extension plugins)."""
import faulthandler
import gc
import os
import socket
import tempfile
import unittest
import weakref

import Tarnwick.Qt
import Tarnwick.QtQml
from reports import reported
from Tarnwick.QtCore import (QAbstractListModel, QCoreApplication, QEvent, QModelIndex, QObject, Qt, QThread, QUrl,
                             Property, Signal)
from Tarnwick.QtNetwork import QNetworkAccessManager
from Tarnwick.QtQml import (QQmlAbstractUrlInterceptor, QQmlComponent, QQmlContext, QQmlDebuggingEnabler, QQmlEngine,
                            QQmlError, QQmlExpression, QQmlExtensionInterface, QQmlExtensionPlugin, QQmlFile,
                            QQmlIncubator, QQmlInfo, QQmlListReference, QQmlNetworkAccessManagerFactory,
                            QQmlParserStatus, QQmlProperty, QQmlPropertyMap, QQmlPropertyValueSource,
                            QQmlScriptString)

QML_OBJECT = b"import QtQml\nQtObject { property int answer: 42; property string name: 'x' }\n"


# A local URL: the engine compiles such a document (and loads its imports) at once.
URL = QUrl.fromLocalFile("/nonexistent/test.qml")


def component(engine, text=QML_OBJECT):
    c = QQmlComponent(engine)
    c.setData(text, URL)
    return c


class Registration(unittest.TestCase):
    def test_classes_in_the_packages(self):
        names = ["QJSEngine", "QJSValue", "QQmlEngine", "QQmlComponent", "QQmlError", "QQmlInfo",
                 "QQmlTypesExtensionInterface", "QQmlPropertyMap", "QQmlScriptString"]
        for name in names:
            with self.subTest(name):
                self.assertIs(getattr(Tarnwick.Qt, name), getattr(Tarnwick.QtQml, name))

    def test_truth_tests(self):
        engine = QQmlEngine()
        cases = [(QQmlComponent(engine), False), (component(engine), True), (QQmlContext(engine), True),
                 (QQmlFile(), False), (QQmlIncubator(), False), (QQmlError(), False), (QQmlProperty(), False),
                 (QQmlListReference(), False), (QQmlScriptString(), False), (QQmlPropertyMap(), False),
                 (engine, True)]
        for obj, truth in cases:
            with self.subTest(type(obj).__name__):
                self.assertIs(bool(obj), truth)

    def test_extension_interface_finds_register_types_through_its_parent(self):
        self.assertTrue(hasattr(QQmlExtensionInterface(), "registerTypes"))


class Components(unittest.TestCase):
    def test_create_read_and_write_properties(self):
        engine = QQmlEngine()
        c = component(engine)
        self.assertTrue(c.isReady(), c.errorString())
        obj = c.create()
        self.assertEqual(obj.property("answer"), 42)
        self.assertEqual(QQmlProperty.read(obj, "answer"), 42)
        self.assertTrue(QQmlProperty.write(obj, "name", "y"))
        prop = QQmlProperty(obj, "name")
        self.assertTrue(prop and prop.isWritable())
        self.assertEqual(prop.read(), "y")
        self.assertEqual(prop, QQmlProperty(obj, "name"))
        self.assertFalse(prop != QQmlProperty(obj, "name"))
        self.assertTrue(prop != QQmlProperty(obj, "answer"))
        self.assertEqual(c.createObject().property("answer"), 42)
        self.assertEqual(c.createWithInitialProperties({"answer": 7}).property("answer"), 7)

    def test_a_binding_follows_a_property_whose_base_class_declares_its_notify_signal(self):
        class Base(QObject):
            changed = Signal()

        class Counter(Base):
            def __init__(self):
                super().__init__()
                self.count = 1

            value = Property(int, lambda self: self.count, notify=Base.changed)

        engine, counter = QQmlEngine(), Counter()
        engine.rootContext().setContextProperty("counter", counter)
        shown = component(engine, b"import QtQml\nQtObject { property int shown: counter.value }\n").create()
        counter.count = 2
        counter.changed.emit()
        self.assertEqual(shown.property("shown"), 2)

    def test_errors_reach_python_as_a_tuple(self):
        engine = QQmlEngine()
        c = component(engine, b"import QtQml\nQtObject { property int x: }\n")
        self.assertTrue(c.isError())
        errors = c.errors()
        self.assertIsInstance(errors, tuple)
        self.assertTrue(errors and all(isinstance(e, QQmlError) for e in errors))
        self.assertEqual(errors[0].url(), URL)
        self.assertEqual(str(errors[0]), errors[0].toString())
        self.assertTrue(errors[0] == QQmlError(errors[0]))
        self.assertFalse(errors[0] != QQmlError(errors[0]))
        self.assertTrue(errors[0] != QQmlError())

    def test_python_create_override_and_its_base(self):
        class Counting(QQmlComponent):
            calls = 0

            def create(self, context=None):
                Counting.calls += 1
                return QQmlComponent.create(self, context)   # the Qt implementation, no recursion

        engine = QQmlEngine()
        c = Counting(engine)
        c.setData(QML_OBJECT, URL)
        self.assertEqual(c.create().property("answer"), 42)
        self.assertEqual(Counting.calls, 1)

    def test_contexts_and_expressions(self):
        engine = QQmlEngine()
        context = QQmlContext(engine.rootContext())
        holder = QObject()
        holder.setObjectName("holder")
        context.setContextProperty("five", 5)
        context.setContextProperty("holder", holder)
        self.assertEqual(context.contextProperty("five"), 5)
        self.assertIs(context.contextProperty("holder"), holder)
        expression = QQmlExpression(context, None, "five * 2")
        self.assertEqual(expression.evaluate(), 10)
        broken = QQmlExpression(context, None, "nothing.here")
        broken.evaluate()
        self.assertTrue(broken.hasError())
        self.assertIsInstance(broken.error(), QQmlError)
        broken.setSourceLocation("f.js", 3)
        self.assertEqual((broken.sourceFile(), broken.lineNumber()), ("f.js", 3))

    def test_incubation(self):
        class Watching(QQmlIncubator):
            def __init__(self):
                super().__init__(QQmlIncubator.Synchronous)
                self.statuses = []

            def statusChanged(self, status):
                self.statuses.append(status)

        engine = QQmlEngine()
        c = component(engine)
        incubator = Watching()
        self.assertEqual(QQmlIncubator().incubationMode(), QQmlIncubator.Asynchronous)
        c.create(incubator)
        self.assertTrue(incubator.isReady() and incubator)
        self.assertIn(QQmlIncubator.Ready, incubator.statuses)
        self.assertEqual(incubator.object().property("answer"), 42)

    def test_info_streams_by_name_only(self):
        self.assertFalse(hasattr(QQmlInfo, "__rlshift__"))
        with self.assertRaises(ValueError):
            QQmlInfo()   # only copies of the engine's own


class Refusals(unittest.TestCase):
    def test_calls_qt_would_misuse(self):
        engine = QQmlEngine()
        cases = [
            (RuntimeError, lambda: engine.urlInterceptor()),                      # no interceptor yet
            (RuntimeError, lambda: component(engine).completeCreate()),           # nothing begun
            (RuntimeError, lambda: QQmlComponent().createObject()),               # no engine
            (RuntimeError, lambda: QQmlComponent().isBound()),
            (RuntimeError, lambda: QQmlComponent().create(QQmlIncubator())),
            (ValueError, lambda: QQmlPropertyMap().operator_subscript("a\0b")),  # no property name
            (ValueError, lambda: QQmlPropertyMap().operator_subscript("destroyed")),
        ]
        for i, (error, call) in enumerate(cases):
            with self.subTest(i):
                with self.assertRaises(error):
                    call()

    def test_begun_creation_completes(self):
        engine = QQmlEngine()
        c = component(engine)
        obj = c.beginCreate(engine.rootContext())
        c.completeCreate()
        self.assertEqual(obj.property("answer"), 42)
        with self.assertRaises(RuntimeError):
            c.completeCreate()   # once

    def test_objects_keep_what_they_read_alive(self):
        context = QQmlContext(QQmlEngine())
        gc.collect()
        self.assertTrue(context.isValid())
        self.assertIsNone(context.contextProperty("missing"))
        expression = QQmlExpression(QQmlContext(QQmlEngine()), QObject(), "1 + 1")
        gc.collect()
        self.assertEqual(expression.evaluate(), 2)
        self.assertIsNotNone(expression.scopeObject())

    def test_a_child_context_of_a_deleted_engine_refuses_what_reads_the_engine(self):
        def deleted(engine):
            engine.delete()

        def deleted_later(engine):
            engine.deleteLater()
            QCoreApplication.sendPostedEvents(None, QEvent.DeferredDelete)

        for delete in (deleted, deleted_later):
            with self.subTest(delete.__name__):
                engine = QQmlEngine()
                context = QQmlContext(engine.rootContext())
                context.setContextProperty("answer", 42)
                self.assertEqual(context.contextProperty("answer"), 42)
                delete(engine)
                self.assertFalse(context.isValid())
                self.assertIsNone(context.engine())
                for call in (lambda: context.contextProperty("answer"), lambda: context.objectForName("answer")):
                    with self.assertRaisesRegex(RuntimeError, "its engine has been deleted"):
                        call()
                context.setContextProperty("other", 1)               # Qt warns and sets nothing
                self.assertFalse(QQmlContext(context).isValid())
                del context
                gc.collect()


class ListOfObjects(QAbstractListModel):
    """A model whose data() answers a fresh object each time: nothing but Qt holds it."""

    def rowCount(self, parent=QModelIndex()):
        return 0 if parent.isValid() else 3

    def data(self, index, role=Qt.DisplayRole):
        if role != Qt.DisplayRole:
            return None
        made = QObject()
        made.setObjectName("row %d" % index.row())
        return made


class ModelsQmlReads(unittest.TestCase):
    def test_a_fresh_object_a_model_answers_lives_while_qml_reads_it(self):
        engine = QQmlEngine()
        model = ListOfObjects()
        engine.rootContext().setContextProperty("rows", model)
        root = component(engine, b"""import QtQml
import QtQml.Models
QtObject {
  property var held: []
  property Instantiator made: Instantiator {
    model: rows
    delegate: QtObject { property var row: model.display; Component.onCompleted: held.push(row) }
  }
  function names() { return held.map(function(o) { return o.objectName }).join(",") }
}""").create()
        self.assertIsNotNone(root)
        gc.collect()
        QCoreApplication.processEvents()
        names = QQmlExpression(engine.rootContext(), root, "names()")
        self.assertEqual(names.evaluate(), "row 0,row 1,row 2")     # the objects QML holds live on
        del model
        gc.collect()


class PropertyMaps(unittest.TestCase):
    def test_qml_write_reaches_python_update_value(self):
        class Doubling(QQmlPropertyMap):
            def updateValue(self, key, value):
                return value * 2

        engine = QQmlEngine()
        values = Doubling()
        values.insert("size", 1)
        engine.rootContext().setContextProperty("values", values)
        QQmlExpression(engine.rootContext(), None, "values.size = 21").evaluate()
        self.assertEqual(values.value("size"), 42)
        self.assertEqual(values.py_q_updateValue("size", 3), 3)   # Qt's own: no Python call

    def test_subscript_inserts(self):
        values = QQmlPropertyMap()
        self.assertFalse(values)
        self.assertIsNone(values.operator_subscript("missing"))
        self.assertTrue(values.contains("missing"))


class ListsAndScripts(unittest.TestCase):
    def test_list_reference_equality_is_shared_data(self):
        engine = QQmlEngine()
        holder = component(engine, b"import QtQml\nQtObject { property list<QtObject> items }\n").create()
        a = QQmlListReference(holder, "items")
        self.assertTrue(a and a.canAppend())
        self.assertTrue(a.append(QObject(holder)))
        self.assertEqual(a.count(), 1)
        b = QQmlListReference(holder, "items")
        self.assertFalse(a == b)
        self.assertTrue(a != b)
        copy = QQmlListReference(a)
        self.assertTrue(a == copy and not a != copy)

    def test_script_string_literals(self):
        from Tarnwick import BoolResult
        script = QQmlScriptString()
        ok = BoolResult()
        self.assertEqual(script.numberLiteral(ok), 0.0)
        self.assertFalse(ok)
        self.assertTrue(script == QQmlScriptString() and not script != QQmlScriptString())


class Interfaces(unittest.TestCase):
    def test_url_interceptors_are_appended(self):
        class Redirect(QQmlAbstractUrlInterceptor):
            def __init__(self):
                super().__init__()
                self.seen = []

            def intercept(self, url, kind):
                self.seen.append(kind)
                return QUrl("memory:elsewhere.qml") if url.toString().endswith("old.qml") else url

        engine = QQmlEngine()
        first, second = Redirect(), Redirect()
        engine.addUrlInterceptor(first)
        engine.setUrlInterceptor(second)
        self.assertEqual(engine.urlInterceptors(), (first, second))
        self.assertEqual(engine.interceptUrl(QUrl("memory:old.qml"), QQmlAbstractUrlInterceptor.QmlFile),
                         QUrl("memory:elsewhere.qml"))
        self.assertIn(QQmlAbstractUrlInterceptor.QmlFile, first.seen)
        engine.removeUrlInterceptor(first)
        engine.removeUrlInterceptor(second)

    def test_interceptors_are_kept_until_removed(self):
        class Counting(QQmlAbstractUrlInterceptor):
            calls = 0

            def intercept(self, url, kind):
                Counting.calls += 1
                return url

        engine = QQmlEngine()
        engine.addUrlInterceptor(Counting())                  # no other reference
        engine.setUrlInterceptor(Counting())                  # Qt's old name adds one too
        gc.collect()
        self.assertTrue(component(engine).isReady())          # loading asks them
        before = Counting.calls
        engine.interceptUrl(URL, QQmlAbstractUrlInterceptor.QmlFile)
        self.assertEqual(Counting.calls - before, 2)
        refs = [weakref.ref(i) for i in engine.urlInterceptors()]
        for i in range(2):
            engine.removeUrlInterceptor(refs[i]())
        gc.collect()
        self.assertEqual(([r() for r in refs], engine.urlInterceptors()), ([None, None], ()))

    def test_a_component_made_from_a_file_lets_the_loader_ask_python_interceptors(self):
        """The constructor waits for the QML loader thread, which asks the engine's interceptors
        about the file's imports: it gives the interpreter lock up meanwhile. A hang ends the
        process after a minute."""
        class Asked(QQmlAbstractUrlInterceptor):
            def __init__(self):
                super().__init__()
                self.elsewhere = 0

            def intercept(self, url, kind):
                self.elsewhere += QThread.currentThread() is not QCoreApplication.instance().thread()
                return url

        made = []
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Made.qml")
            with open(path, "wb") as f:
                f.write(QML_OBJECT)
            faulthandler.dump_traceback_later(60, exit=True, file=2)
            try:
                for source in (QUrl.fromLocalFile(path), path):
                    engine, asked = QQmlEngine(), Asked()   # a new engine loads the imports anew
                    engine.addUrlInterceptor(asked)
                    component = QQmlComponent(engine, source)
                    made.append((component.isReady(), asked.elsewhere > 0))
                    engine.removeUrlInterceptor(asked)
            finally:
                faulthandler.cancel_dump_traceback_later()
        self.assertEqual(made, [(True, True)] * 2)

    def test_pure_interfaces_without_overrides(self):
        self.assertEqual(QQmlAbstractUrlInterceptor().intercept(QUrl("a:b"), QQmlAbstractUrlInterceptor.QmlFile), QUrl())
        self.assertIsNone(QQmlNetworkAccessManagerFactory().create(None))
        QQmlParserStatus().classBegin()
        QQmlPropertyValueSource().setTarget(QQmlProperty())

    def test_pure_virtual_calling_itself_through_its_base_is_refused(self):
        class Recursive(QQmlParserStatus):
            def classBegin(self):
                QQmlParserStatus.classBegin(self)

        _, text = reported(Recursive().classBegin)
        self.assertIn("classBegin", text)

    def test_factory_manager_passes_to_cpp(self):
        class Factory(QQmlNetworkAccessManagerFactory):
            def create(self, parent):
                return QNetworkAccessManager()   # no parent: C++ takes it over

        engine = QQmlEngine()
        factory = Factory()
        engine.setNetworkAccessManagerFactory(factory)
        manager = engine.networkAccessManager()
        self.assertIsInstance(manager, QNetworkAccessManager)
        del manager
        gc.collect()
        self.assertIsInstance(engine.networkAccessManager(), QNetworkAccessManager)   # still alive
        engine.setNetworkAccessManagerFactory(None)

    def test_plugin_base_initialize_engine(self):
        class Plugin(QQmlExtensionPlugin):
            def __init__(self):
                super().__init__()
                self.calls = []

            def registerTypes(self, uri):
                self.calls.append(("register", uri))

            def initializeEngine(self, engine, uri):
                self.calls.append(("init", uri))
                QQmlExtensionPlugin.initializeEngine(self, engine, uri)

        plugin = Plugin()
        plugin.registerTypes(b"My.Module")
        plugin.initializeEngine(QQmlEngine(), b"My.Module")
        self.assertEqual(plugin.calls, [("register", b"My.Module"), ("init", b"My.Module")])


class Debugging(unittest.TestCase):
    def test_debug_server_without_host_listens_on_loopback_only(self):
        QQmlDebuggingEnabler(False)
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
        probe.close()
        started = QQmlDebuggingEnabler.startTcpDebugServer(port)
        if not started:
            self.skipTest("the QML debug server plugin is not installed")
        engine = QQmlEngine()   # the server starts with the first engine
        listening = _listening_addresses(port)
        self.assertEqual(listening, {"127.0.0.1"})
        del engine


def _listening_addresses(port):
    """The IPv4 addresses on which something of this machine listens on TCP port `port`."""
    found = set()
    with open("/proc/net/tcp") as f:
        for line in list(f)[1:]:
            local, state = line.split()[1], line.split()[3]
            address, hex_port = local.split(":")
            if state == "0A" and int(hex_port, 16) == port:
                found.add(socket.inet_ntoa(bytes.fromhex(address)[::-1]))
    return found


if __name__ == "__main__":
    unittest.main()
