"""The QtSql binding against its reference: the registration rows with their kinds, bases,
shell binders and flag words, the list converters after them; the class QSql's enums and
the classes' own; every wrapper's slot list; the shells of drivers, creators, results and
the three models with their fallbacks; and the markers that hand Python objects to C++."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE,
                os.path.join(HERE, "..", "..", "qtcore", "fidelity")]

from tarnwickgen import checktext  # noqa: E402
from fidelity import QOBJECT_OVERRIDES, bound_in, build, ownership_markers, py_q_kind_problems, \
    registration_rows, slot_list_problems  # noqa: E402
from expected_slots import ITEM_MODEL_OVERRIDES  # noqa: E402
from expected_sql import (BASES, DRIVER_OVERRIDES, ENUMS, EXPECTED, FLAGS, LIST_CONVERTERS, MODEL_FALLBACKS,  # noqa: E402
                          PURE, QOBJECT_ROWS, QSQL_ENUMS, QT64_ABSENT, QT64_ABSENT_KEYS, QT64_DIFFERENCES,
                          QUERY_MODEL_OWN, RELATIONAL_MODEL_OWN, RESULT_OVERRIDES, ROWS, SHELL, TABLE_MODEL_FALLBACKS,
                          TABLE_MODEL_OWN)


def sql():
    return build("bindings/qtsql/qtsql.toml")   # parsed once for every test


def bound(name):
    return bound_in([sql()], name)


class SqlFidelity(unittest.TestCase):
    def test_registration_rows(self):
        init = sql().files()["Tarnwick_init_QtSql.cpp"]
        rows = registration_rows(init, "QtSql")
        names = [m["qobject"] or m["cpp"] for m in rows]
        self.assertEqual(names, [n for n in ROWS if n not in QT64_ABSENT])
        for m, name in zip(rows, names):
            with self.subTest(name):
                self.assertEqual(bool(m["qobject"]), name in QOBJECT_ROWS)
                self.assertEqual(m["binder"] != "nullptr", name in SHELL)
                self.assertEqual(int(m["flags"], 16), FLAGS.get(name, 0))
                if not m["qobject"]:
                    # A base the installed Qt lacks is no base at all.
                    base = BASES.get(name, "")
                    self.assertEqual(m["base"], "" if base in QT64_ABSENT else base)
        self.assertNotIn("addParentClass", init)
        self.assertIn("class QSqlDatabaseDefaultConnectionName: not declared", sql().report())
        converters = [t for t in LIST_CONVERTERS if "qRegisterMetaType<QList<%s>>" % t in init]
        self.assertEqual(converters, LIST_CONVERTERS)
        self.assertGreater(init.index("qRegisterMetaType<"), init.rindex("TarnwickBindingSupport::register"))

    def test_enums(self):
        qsql = bound("QSql")
        self.assertEqual({n: (list(e.keys), f) for n, e, f in qsql.enums}, QSQL_ENUMS)
        for cls, enums in ENUMS.items():
            found = {n: [k for k, _ in e.keys] for n, e, _ in bound(cls).enums}
            expected = {n: [k for k in keys if k not in QT64_ABSENT_KEYS.get((cls, n), [])]
                        for n, keys in enums.items()}
            self.assertEqual(found, expected, cls)
        values = {n: dict(e.keys) for n, e, _ in bound("QSqlField").enums}
        self.assertEqual(values["RequiredStatus"]["Unknown"], -1)

    def test_slot_lists(self):
        problems = slot_list_problems(EXPECTED, QT64_DIFFERENCES, bound)
        self.assertFalse(problems, "\n".join(problems))
        self.assertFalse(py_q_kind_problems(bound, EXPECTED, PURE))

    def test_driver_creator_and_result_shells(self):
        qobject = [(n, t, f) for n, t, f in QOBJECT_OVERRIDES]
        overrides = lambda name: [(o.name, o.argument_types, o.fallback) for o in bound(name).shell_overrides]
        self.assertEqual(overrides("QSqlDriver"), qobject + DRIVER_OVERRIDES)
        self.assertEqual(overrides("QSqlDriverCreatorBase"), [("createObject", ["QSqlDriver*"], None)])
        self.assertEqual(overrides("QSqlResult"), RESULT_OVERRIDES)
        # What a Python createObject or createResult returns passes to C++.
        for name, method in [("QSqlDriverCreatorBase", "createObject"), ("QSqlDriver", "createResult")]:
            self.assertTrue(next(o for o in bound(name).shell_overrides if o.name == method).result_to_cpp)
        # The classes without virtual functions have shells that only carry their Python object.
        self.assertEqual((bound("QSqlDatabase").has_shell, bound("QSqlDatabase").shell_overrides), (True, []))
        self.assertTrue(bound("QSqlDatabase").shell_registry)

    def test_model_shells(self):
        model_set = [(n, t) for n, t in ITEM_MODEL_OVERRIDES if n not in ("parent", "hasChildren")]
        query_fallbacks = {n: "QAbstractItemModel" for n, _ in model_set}
        query_fallbacks.update({n: "QObject" for n, _, _ in QOBJECT_OVERRIDES})
        query_fallbacks.update(MODEL_FALLBACKS["QSqlQueryModel"])
        shells = [("QSqlQueryModel", model_set + QUERY_MODEL_OWN, None),
                  ("QSqlTableModel", model_set + QUERY_MODEL_OWN + TABLE_MODEL_OWN, 0),
                  ("QSqlRelationalTableModel", model_set + QUERY_MODEL_OWN + TABLE_MODEL_OWN + RELATIONAL_MODEL_OWN, 1)]
        for name, routed, column in shells:
            with self.subTest(name):
                overrides = bound(name).shell_overrides
                self.assertEqual([(o.name, o.argument_types) for o in overrides], routed)
                fallbacks = dict(query_fallbacks)
                if column is not None:
                    fallbacks.update({n: pair[column] for n, pair in TABLE_MODEL_FALLBACKS.items()})
                fallbacks["setRelation"] = fallbacks["relationModel"] = "QSqlRelationalTableModel"
                self.assertEqual({o.name: o.fallback for o in overrides},
                                 {n: fallbacks[n] for n, _ in routed})
        relation_model = next(o for o in bound("QSqlRelationalTableModel").shell_overrides if o.name == "relationModel")
        self.assertTrue(relation_model.result_to_cpp)

    def test_objects_handed_to_cpp(self):
        """A driver, a creator and a result that Qt deletes pass to C++, after a check that
        Python owns them (an object two owners delete is refused)."""
        found = ownership_markers(bound, EXPECTED)
        self.assertEqual(found, [
            ("QSqlDatabase", "new_QSqlDatabase", "driver", "cpp"),
            ("QSqlDatabase", "static_QSqlDatabase_addDatabase", "driver", "cpp"),
            ("QSqlDatabase", "static_QSqlDatabase_registerSqlDriver", "creator", "cpp"),
            ("QSqlQuery", "new_QSqlQuery", "r", "cpp"),
        ])
        for cls, slot in [("QSqlDatabase", "new_QSqlDatabase"), ("QSqlDatabase", "static_QSqlDatabase_addDatabase"),
                          ("QSqlDatabase", "static_QSqlDatabase_registerSqlDriver"), ("QSqlQuery", "new_QSqlQuery")]:
            marked = [s for s in bound(cls).slots if s.name == slot and any(p.ownership for p in s.params)]
            self.assertTrue(marked and all(any("isOwnedByPython(" in checktext.cpp(c.names[0])
                                               for c in s.checks if c.kind == "holds")
                                           for s in marked), slot)


if __name__ == "__main__":
    unittest.main()
