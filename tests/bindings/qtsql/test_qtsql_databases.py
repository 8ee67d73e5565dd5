"""QtSql from Python: the module's classes and QSql's enums, connections (the default one and
named ones, on SQLite in memory and in a temporary file), queries with bound values, records,
fields, indexes and errors, and a driver, its results and its creator written in Python, which
C++ keeps once it is handed them."""
import gc
import os
import tempfile
import unittest

import Tarnwick.Qt
import Tarnwick.QtSql
from Tarnwick.QtCore import QMetaType
from Tarnwick.QtSql import (QSql, QSqlDatabase, QSqlDriver, QSqlDriverCreatorBase, QSqlError, QSqlField, QSqlIndex,
                            QSqlQuery, QSqlRecord, QSqlResult)

from reports import reported

DEFAULT = "qt_sql_default_connection"
ROWS = [(1, "one"), (2, None), (3, "three")]


class ListResult(QSqlResult):
    """The rows of ROWS, whatever the statement."""

    def reset(self, query):
        self.setActive(True)
        self.setSelect(True)
        self.setAt(QSql.BeforeFirstRow)
        return True

    def fetch(self, i):
        if not 0 <= i < len(ROWS):
            return False
        self.setAt(i)
        return True

    def fetchFirst(self):
        return self.fetch(0)

    def fetchLast(self):
        return self.fetch(len(ROWS) - 1)

    def data(self, i):
        return ROWS[self.at()][i]

    def isNull(self, i):
        return ROWS[self.at()][i] is None

    def size(self):
        return len(ROWS)

    def numRowsAffected(self):
        return 0


class ListDriver(QSqlDriver):
    def hasFeature(self, feature):
        return feature == QSqlDriver.QuerySize

    def open(self, db, user="", password="", host="", port=-1, options=""):
        self.opened_with = (db, user, password, host, port, options)
        self.setOpen(True)
        self.setOpenError(False)
        return True

    def close(self):
        self.setOpen(False)

    def createResult(self):
        return ListResult(self)


class ListCreator(QSqlDriverCreatorBase):
    def createObject(self):
        return ListDriver()


def remove_connections():
    gc.collect()
    for name in QSqlDatabase.connectionNames():
        QSqlDatabase.removeDatabase(name)


class Registration(unittest.TestCase):
    def test_classes_and_the_qsql_namespace(self):
        for name in ("QSqlDatabase", "QSqlQuery", "QSqlRelation", "QSqlTableModel", "QSqlResult", "QSql"):
            self.assertIs(getattr(Tarnwick.Qt, name), getattr(Tarnwick.QtSql, name))
        self.assertEqual((int(QSql.AllTables), int(QSql.BeforeFirstRow), int(QSql.AfterLastRow),
                          int(QSql.HighPrecision), int(QSql.LowPrecisionDouble)), (255, -1, -2, 0, 4))
        self.assertEqual(int(QSql.In | QSql.Out), int(QSql.InOut))
        self.assertIsInstance(QSql.In | QSql.Binary, QSql.ParamType)
        with self.assertRaises(ValueError) as caught:
            QSql()
        self.assertEqual(str(caught.exception), "No constructors available for QSql")


class Connections(unittest.TestCase):
    tearDown = staticmethod(remove_connections)

    def test_default_connection(self):
        self.assertEqual(QSqlDatabase.defaultConnectionName(), DEFAULT)
        self.assertFalse(QSqlDatabase.contains())
        db = QSqlDatabase.addDatabase("QSQLITE")
        self.assertEqual((db.connectionName(), db.defaultConnectionName()), (DEFAULT, DEFAULT))
        db.setDatabaseName(":memory:")
        self.assertTrue(QSqlDatabase.contains())
        self.assertFalse(db.isOpen())
        handle = QSqlDatabase.database()   # opens the default connection
        self.assertTrue(handle.isOpen() and db.isOpen())
        self.assertEqual(QSqlDatabase.database(DEFAULT, False).databaseName(), ":memory:")
        self.assertTrue(QSqlQuery().exec("create table t (a int)"))   # a query on the default connection
        self.assertEqual(db.tables(), ("t",))

    def test_named_connection_in_a_file(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "data.sqlite")
            db = QSqlDatabase.addDatabase("QSQLITE", "files")
            db.setDatabaseName(path)
            self.assertTrue(db.open())
            self.assertTrue(QSqlQuery(db).exec("create view v as select 1"))
            self.assertEqual((db.tables(), db.tables(QSql.Views)), ((), ("v",)))   # tables() asks for tables only
            self.assertIn("sqlite_master", db.tables(QSql.AllTables))
            self.assertTrue(os.path.exists(path))
            self.assertEqual(QSqlDatabase.cloneDatabase("files", "copy").databaseName(), path)
            self.assertEqual(sorted(QSqlDatabase.connectionNames()), ["copy", "files"])
            db.close()
            del db
            remove_connections()

    def test_truth_text_and_errors(self):
        self.assertFalse(QSqlDatabase())
        db = QSqlDatabase.addDatabase("QSQLITE", "texts")
        self.assertTrue(db)
        self.assertEqual(str(db), 'QSqlDatabase(driver="QSQLITE", database="", host="", port=-1, user="", '
                                  'open=false) ')
        self.assertFalse(QSqlDatabase.addDatabase("NO_SUCH_DRIVER", "broken").isValid())
        self.assertFalse(QSqlDatabase.isDriverAvailable("NO_SUCH_DRIVER"))
        self.assertIn("QSQLITE", QSqlDatabase.drivers())


class Queries(unittest.TestCase):
    def setUp(self):
        self.db = QSqlDatabase.addDatabase("QSQLITE", "queries")
        self.db.setDatabaseName(":memory:")
        self.assertTrue(self.db.open())
        self.query = QSqlQuery(self.db)
        self.assertTrue(self.query.exec("create table t (a int, b text)"))

    def tearDown(self):
        del self.query, self.db
        remove_connections()

    def test_bound_values_and_walking_rows(self):
        q = self.query
        self.assertTrue(q.prepare("insert into t values (?, ?)"))
        q.addBindValue(1)
        q.addBindValue("one")
        self.assertEqual(q.boundValues(), (1, "one"))
        self.assertTrue(q.exec())
        self.assertTrue(q.prepare("insert into t values (:a, :b)"))
        for a, b in ((2, None), (3, "three")):
            q.bindValue(":a", a)
            q.bindValue(1, b)
            self.assertTrue(q.exec(), q.lastError().text())
        self.assertEqual(q.lastInsertId(), 3)
        self.assertTrue(q.exec("select a, b from t order by a"))
        rows = []
        while q.next():
            rows.append((q.value(0), q.value("b"), q.isNull("b"), q.isNull(0)))
        # SQL's NULL text is a null string, which Python sees as an empty one.
        self.assertEqual(rows, [(1, "one", False, False), (2, "", True, False), (3, "three", False, False)])
        self.assertTrue(q.seek(1))
        self.assertEqual((q.at(), q.value(0)), (1, 2))
        self.assertTrue(q.seek(1, True))
        self.assertEqual(q.value(0), 3)
        record = q.record()
        self.assertEqual((record.count(), record.fieldName(1), record.value("a")), (2, "b", 3))

    def test_bound_positions_qt_cannot_take(self):
        """Qt grows its list of values to the position bound; a negative one, or one past any
        statement's placeholders, is refused, prepared or not, before and after running."""
        q = self.query
        self.assertTrue(q.exec("select a from t"))
        for prepare in (False, True):
            if prepare:
                self.assertTrue(q.prepare("insert into t values (?, ?)"))
            for pos in (-1, 65536, 2**31 - 1):
                with self.subTest(prepare=prepare, pos=pos), self.assertRaises(IndexError):
                    q.bindValue(pos, 1)
        q.bindValue(1, "two")
        q.bindValue(0, 2)
        self.assertTrue(q.exec(), q.lastError().text())
        self.assertTrue(q.exec("select b from t where a = 2") and q.next())
        self.assertEqual(q.value(0), "two")

    def test_batches_and_errors(self):
        q = self.query
        self.assertTrue(q.prepare("insert into t values (?, ?)"))
        q.addBindValue([4, 5])
        q.addBindValue(["four", "five"])
        self.assertTrue(q.execBatch())
        self.assertTrue(q.exec("select count(*) from t") and q.next())
        self.assertEqual(q.value(0), 2)
        self.assertFalse(q.exec("select a from nowhere"))
        error = q.lastError()
        self.assertTrue(error)
        self.assertEqual(error.type(), QSqlError.StatementError)
        self.assertIn("nowhere", error.text())
        self.assertFalse(QSqlQuery())   # no result on the default connection, which is not there

    def test_result_keeps_its_query(self):
        q = QSqlQuery(self.db)
        self.assertTrue(q.exec("select 1"))
        result = q.result()
        del q
        gc.collect()
        self.assertEqual(result.at(), -1)   # before the first row of its query, which lives on


class Values(unittest.TestCase):
    def test_records_and_indexes(self):
        record = QSqlRecord()
        self.assertFalse(record)
        record.append(QSqlField("a", QMetaType(QMetaType.type("int"))))
        record.setValue("a", 7)
        self.assertTrue(record)
        self.assertEqual((record.value(0), record.indexOf("a"), record.contains("b")), (7, 0, False))
        first, second = QSqlIndex("cursor", "first"), QSqlIndex("cursor", "second")
        self.assertFalse(first)
        self.assertTrue(first == second)   # compared as records, by their fields
        first.append(QSqlField("a", QMetaType(QMetaType.type("int"))), True)
        self.assertTrue(first)
        self.assertTrue(first != second)
        self.assertEqual((first.isDescending(0), first.name(), first.cursorName()), (True, "first", "cursor"))
        self.assertTrue(first.contains("a"))   # QSqlRecord's members on an index
        for position in (-1, 2):   # Qt only asserts on the position
            with self.assertRaises(ValueError):
                first.insert(position, QSqlField("b"))
        first.insert(1, QSqlField("b"))
        self.assertEqual(first.fieldName(1), "b")

    def test_fields_and_errors(self):
        field = QSqlField("name")
        self.assertFalse(field)
        self.assertFalse(field.metaType().isValid())
        self.assertEqual(field.tableName(), "")
        field.setMetaType(QMetaType(QMetaType.type("QString")))
        field.setValue("text")
        self.assertTrue(field)
        self.assertIn('QSqlField("name", QString', str(field))
        error = QSqlError("driver")
        self.assertEqual((error.databaseText(), error.type(), error.nativeErrorCode()), ("", QSqlError.NoError, ""))
        self.assertFalse(error)
        other = QSqlError("d", "db", QSqlError.ConnectionError, "42")
        error.swap(other)
        self.assertEqual((error.nativeErrorCode(), other.driverText()), ("42", "driver"))
        self.assertTrue(error and error == QSqlError("d", "db", QSqlError.ConnectionError, "42"))


class PythonDrivers(unittest.TestCase):
    tearDown = staticmethod(remove_connections)

    def test_a_registered_python_driver_serves_queries(self):
        # Qt's registry keeps the creator (and deletes it): dropping it here changes nothing.
        QSqlDatabase.registerSqlDriver("TWK_LIST", ListCreator())
        gc.collect()
        db = QSqlDatabase.addDatabase("TWK_LIST", "lists")
        gc.collect()   # the driver the creator made belongs to the connection
        driver = db.driver()
        self.assertIsInstance(driver, ListDriver)
        self.assertTrue(db.open())
        self.assertEqual(driver.opened_with, ("", "", "", "", -1, ""))
        q = QSqlQuery(db)   # on the driver's result, which the query takes over
        self.assertTrue(q.exec("anything") and q.isSelect())
        self.assertEqual(q.size(), 3)   # the driver has the QuerySize feature
        found = []
        while q.next():
            found.append((q.value(0), q.value(1), q.isNull(1)))
        self.assertEqual(found, [(1, "one", False), (2, None, True), (3, "three", False)])
        self.assertTrue(q.last())
        self.assertEqual(q.value(0), 3)

    def test_handed_objects_stay_with_cpp(self):
        driver = ListDriver()
        db = QSqlDatabase(driver)
        del driver
        gc.collect()
        self.assertIsInstance(db.driver(), ListDriver)
        self.assertTrue(db.open("user", "secret"))
        self.assertEqual(db.driver().opened_with[1:3], ("user", "secret"))
        result = ListResult(db.driver())
        query = QSqlQuery(result)
        del result
        gc.collect()
        self.assertTrue(query.exec("x") and query.next())
        self.assertEqual(query.value(1), "one")
        # A second owner is refused: C++ would delete the object twice.
        for make in (lambda: QSqlDatabase(db.driver()), lambda: QSqlDatabase.addDatabase(db.driver(), "again"),
                     lambda: QSqlQuery(query.result())):
            with self.assertRaises(ValueError):
                make()
        creator = ListCreator()
        QSqlDatabase.registerSqlDriver("TWK_ONCE", creator)
        with self.assertRaises(ValueError):
            QSqlDatabase.registerSqlDriver("TWK_TWICE", creator)
        # None takes the name's creator out of the registry, which deletes it.
        self.assertIn("TWK_ONCE", QSqlDatabase.drivers())
        QSqlDatabase.registerSqlDriver("TWK_ONCE", None)
        self.assertEqual(("TWK_ONCE" in QSqlDatabase.drivers(), bool(creator)), (False, False))
        self.assertFalse(QSqlDatabase.addDatabase("TWK_ONCE", "unregistered").isValid())
        added = QSqlDatabase.addDatabase(ListDriver(), "added")
        gc.collect()
        self.assertTrue(added.open())

    def test_a_result_needs_its_driver(self):
        """Qt's own preparation, execution and clearing reach the driver, which a result only
        points to: once it is gone they are refused."""
        result = ListResult(ListDriver())   # the driver is Python's, and gone with the argument
        gc.collect()
        query = QSqlQuery(result)
        for call in (lambda: result.prepare("select 1"), lambda: QSqlResult.exec(result), query.clear,
                     query.exec, query.execBatch):
            with self.assertRaises(RuntimeError):
                call()
        self.assertFalse(query.exec("select 1"))   # Qt tests for the driver itself here
        with self.assertRaises(IndexError):
            ListResult(ListDriver()).boundValueName(-1)

    def test_pure_functions(self):
        driver = ListDriver()
        # From the class, the driver's pure hasFeature reaches the Python method.
        self.assertTrue(QSqlDriver.hasFeature(driver, QSqlDriver.QuerySize))
        self.assertFalse(QSqlDriver.hasFeature(driver, QSqlDriver.Transactions))
        plain = QSqlDriver()
        self.assertEqual((plain.hasFeature(QSqlDriver.BLOB), plain.open("db"), plain.createResult(), plain.close()),
                         (False, False, None, None))
        self.assertEqual((plain.py_q_hasFeature(QSqlDriver.BLOB), plain.py_q_open("db")), (False, False))

        class Recursive(QSqlDriver):
            def hasFeature(self, feature):
                return QSqlDriver.hasFeature(self, feature)   # there is no C++ implementation

        recursive = Recursive()
        found, text = reported(lambda: QSqlDriver.hasFeature(recursive, QSqlDriver.BLOB))
        self.assertFalse(found)
        self.assertIn("QSqlDriver::hasFeature is pure virtual", text)

    def test_failing_overrides_give_defaults(self):
        class Odd(ListDriver):
            def createResult(self):
                return "no result"

            def isOpen(self):
                return QSqlDriver.isOpen(self) or self.always   # the C++ implementation, no recursion

        odd = Odd()
        odd.always = True
        db = QSqlDatabase(odd)
        self.assertTrue(db.isOpen())   # C++ asks the Python method
        odd.always = False
        self.assertFalse(db.isOpen())
        self.assertTrue(db.open())
        self.assertTrue(db.isOpen())
        query, text = reported(lambda: QSqlQuery(db))
        self.assertIn("Return value 'no result' can not be converted to expected C++ type 'QSqlResult' as return "
                      "value of virtual method createResult", text)
        self.assertFalse(query.exec("x"))   # a query without a result refuses to run


if __name__ == "__main__":
    unittest.main()
