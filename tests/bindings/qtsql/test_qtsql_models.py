"""The SQL models from Python: a query model over SQLite, Python subclasses whose overrides C++
reaches (a count that does not convert gives C++ 0 with a report, a raising data() an invalid
value, the base forms no recursion), a table model whose selectStatement select() uses, edits
written back, and relational models with their relations."""
import gc
import unittest

from Tarnwick.QtCore import QAbstractItemModel, QModelIndex, Qt
from Tarnwick.QtSql import QSqlDatabase, QSqlQuery, QSqlQueryModel, QSqlRelation, QSqlRelationalTableModel, \
    QSqlTableModel

from reports import reported

PEOPLE = [(1, "ann", 1), (2, "bob", 2), (3, "cy", 1)]


class SqlModels(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.db = QSqlDatabase.addDatabase("QSQLITE", "models")
        cls.db.setDatabaseName(":memory:")
        assert cls.db.open()
        q = QSqlQuery(cls.db)
        for statement in ["create table people (id integer primary key, name text, city int)",
                          "create table cities (id integer primary key, name text)",
                          "insert into cities values (1, 'Oslo')", "insert into cities values (2, 'Rome')"] + \
                ["insert into people values (%d, '%s', %d)" % row for row in PEOPLE]:
            assert q.exec(statement), statement

    @classmethod
    def tearDownClass(cls):
        del cls.db
        gc.collect()
        QSqlDatabase.removeDatabase("models")

    def query_model(self, cls=QSqlQueryModel):
        model = cls()
        model.setQuery("select id, name, city from people order by id", self.db)
        return model

    def test_query_model(self):
        model = self.query_model()
        self.assertEqual((model.rowCount(), model.columnCount()), (3, 3))
        self.assertEqual([model.data(model.index(r, 1)) for r in range(3)], ["ann", "bob", "cy"])
        self.assertEqual(model.headerData(1, Qt.Horizontal), "name")
        self.assertEqual(model.record(2).value("name"), "cy")
        self.assertEqual(model.record().fieldName(2), "city")
        self.assertEqual(model.query().lastQuery(), "select id, name, city from people order by id")
        self.assertFalse(model.lastError())
        # The base forms take an invalid parent and the display role by default.
        self.assertEqual((model.py_q_rowCount(), model.py_q_data(model.index(0, 1))), (3, "ann"))
        self.assertTrue(model.py_q_setHeaderData(1, Qt.Horizontal, "Name"))
        self.assertEqual((model.headerData(1, Qt.Horizontal, Qt.EditRole), model.py_q_headerData(1, Qt.Horizontal)),
                         ("Name", "Name"))
        model.clear()
        self.assertEqual(model.rowCount(), 0)

    def test_rows_past_the_model(self):
        """A row outside the model is refused: Qt reads it through its cache of the query's rows
        without a test, past the cache for a large one."""
        query_model = self.query_model()
        table = QSqlTableModel(None, self.db)
        table.setTable("people")
        self.assertTrue(table.select())
        calls = {"QSqlQueryModel.record": query_model.record, "record": table.record,
                 "primaryValues": table.primaryValues, "deleteRowFromTable": table.deleteRowFromTable,
                 "updateRowInTable": lambda row: table.updateRowInTable(row, table.record())}
        for name, call in calls.items():
            for row in (-1, 3, 2**30, 2**31 - 1):
                with self.subTest(call=name, row=row), self.assertRaises(IndexError):
                    call(row)
        self.assertEqual((query_model.record(2).value("name"), table.record(2).value("name")), ("cy", "cy"))
        self.assertEqual(table.primaryValues(1).value("id"), 2)
        self.assertEqual(table.rowCount(), 3)

    def test_paired_calls(self):
        """The model's own begin and end calls come in pairs, with ranges inside the model."""
        class Growing(QSqlQueryModel):
            def grow(self):
                self.beginInsertRows(QModelIndex(), 3, 3)
                self.endInsertRows()

        model = self.query_model(Growing)
        model.grow()
        for call in (model.endInsertRows, model.endRemoveColumns, model.endResetModel,
                     lambda: model.beginRemoveRows(QModelIndex(), 2, 3)):
            with self.assertRaises((RuntimeError, ValueError)):
                call()
        model.beginResetModel()
        model.endResetModel()

    def test_python_overrides(self):
        class Counted(QSqlQueryModel):
            def rowCount(self, parent=QModelIndex()):
                return QSqlQueryModel.rowCount(self, parent) + 1   # QSqlQueryModel's count, no recursion

            def data(self, index, role=Qt.DisplayRole):
                if index.column() == 1:
                    raise RuntimeError("no names")
                return QSqlQueryModel.data(self, index, role)

        model = self.query_model(Counted)
        self.assertEqual((model.rowCount(), QAbstractItemModel.rowCount(model), model.py_q_rowCount()), (4, 4, 3))
        self.assertTrue(model.index(3, 0).isValid())   # C++ asks Python for the count
        value, text = reported(lambda: QAbstractItemModel.data(model, model.index(0, 1)))
        self.assertIsNone(value)   # QSqlQueryModel::data is not asked
        self.assertIn("no names", text)
        self.assertEqual(QAbstractItemModel.data(model, model.index(0, 0)), 1)

        class Many(QSqlQueryModel):
            def rowCount(self, parent=QModelIndex()):
                return "many"

        many = self.query_model(Many)
        index, text = reported(lambda: many.index(0, 0))
        self.assertFalse(index.isValid())   # the count C++ got is 0
        self.assertIn("Return value 'many' can not be converted to expected C++ type 'int' as return value of "
                      "virtual method rowCount", text)

    def test_table_model_select_statement(self):
        class Oslo(QSqlTableModel):
            def selectStatement(self):
                return "SELECT id, name, city FROM people WHERE city = 1"

        model = Oslo(None, self.db)
        model.setTable("people")
        self.assertTrue(model.select())
        self.assertEqual((model.rowCount(), model.data(model.index(1, 1))), (2, "cy"))
        self.assertEqual(model.selectStatement(), "SELECT id, name, city FROM people WHERE city = 1")
        self.assertEqual(model.py_q_selectStatement(), 'SELECT "id", "name", "city" FROM "people"')

        class Broken(QSqlTableModel):
            def selectStatement(self):
                raise ValueError("no statement")

        broken = Broken(None, self.db)
        broken.setTable("people")
        selected, text = reported(broken.select)
        self.assertFalse(selected)   # C++ got an empty statement
        self.assertIn("no statement", text)

    def test_table_model_edits(self):
        model = QSqlTableModel(None, self.db)
        self.assertEqual(model.database().connectionName(), "models")
        model.setTable("cities")
        model.setEditStrategy(QSqlTableModel.OnManualSubmit)
        self.assertTrue(model.select())
        self.assertEqual((model.fieldIndex("name"), model.primaryKey().count()), (1, 1))
        self.assertTrue(model.setData(model.index(1, 1), "Roma"))
        self.assertTrue(model.isDirty() and model.isDirty(model.index(1, 1)))
        record = model.record()
        record.setValue("id", 3)
        record.setValue("name", "Lima")
        self.assertTrue(model.insertRecord(-1, record))
        self.assertTrue(model.submitAll(), model.lastError().text())
        q = QSqlQuery("select name from cities order by id", self.db)
        names = []
        while q.next():
            names.append(q.value(0))
        self.assertEqual(names, ["Oslo", "Roma", "Lima"])
        self.assertTrue(model.removeRows(2, 1) and model.submitAll())
        self.assertEqual(QSqlTableModel(None).database().connectionName(), "")   # no default connection

    def test_relational_model(self):
        model = QSqlRelationalTableModel(None, self.db)
        model.setTable("people")
        model.setRelation(2, QSqlRelation("cities", "id", "name"))
        self.assertTrue(model.select(), model.lastError().text())
        self.assertEqual([model.data(model.index(r, 2)) for r in range(3)], ["Oslo", "Rome", "Oslo"])
        cities = model.relationModel(2)
        self.assertIsInstance(cities, QSqlTableModel)
        self.assertEqual((cities.tableName(), cities.rowCount()), ("cities", 2))
        del cities
        gc.collect()
        self.assertEqual(model.relationModel(2).rowCount(), 2)   # the relational model keeps it
        self.assertEqual(model.relation(2).displayColumn(), "name")
        self.assertIsNone(model.relationModel(1))
        with self.assertRaises(ValueError):
            model.setRelation(2**31 - 1, QSqlRelation("cities", "id", "name"))   # Qt's size would overflow

    def test_relations(self):
        self.assertFalse(QSqlRelation())
        relation = QSqlRelation("cities", "id", "name")
        self.assertTrue(relation and relation.isValid())
        copy = QSqlRelation(relation)
        other = QSqlRelation("t", "i", "d")
        relation.swap(other)
        self.assertEqual((relation.tableName(), other.tableName(), copy.tableName()), ("t", "cities", "cities"))


if __name__ == "__main__":
    unittest.main()
