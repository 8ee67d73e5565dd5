"""The reference QtSql binding (written against Qt 6.11): the registration table, the wrapper
slot lists, the shells' overrides and the re-declared enums; and what the installed Qt 6.4.2
lacks of them. Entries as in tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or
"name (n)" for n consecutive meta methods of that name."""

# Every row, in wrapper-name order; QObject classes register through their meta object.
ROWS = [
    "QSql", "QSqlDatabase", "QSqlDatabaseDefaultConnectionName", "QSqlDriver", "QSqlDriverCreatorBase", "QSqlError",
    "QSqlField", "QSqlIndex", "QSqlQuery", "QSqlQueryModel", "QSqlRecord", "QSqlRelation", "QSqlRelationalTableModel",
    "QSqlResult", "QSqlTableModel",
]
QOBJECT_ROWS = {"QSqlDriver", "QSqlQueryModel", "QSqlRelationalTableModel", "QSqlTableModel"}
SHELL = QOBJECT_ROWS | {"QSqlDatabase", "QSqlDatabaseDefaultConnectionName", "QSqlDriverCreatorBase", "QSqlResult"}
FLAGS = {
    "QSqlDatabase": 0x80000000, "QSqlQuery": 0x80000000, "QSqlRelation": 0x80000000,
    "QSqlError": 0xc0000000, "QSqlField": 0xc0000000, "QSqlIndex": 0xc0000000, "QSqlRecord": 0xc0000000,
}
# Rows registered by name under a first wrapped base.
BASES = {"QSqlDatabase": "QSqlDatabaseDefaultConnectionName", "QSqlIndex": "QSqlRecord"}
LIST_CONVERTERS = ["QModelIndex", "QPersistentModelIndex"]

QSQL_ENUMS = {
    "Location": ([("BeforeFirstRow", -1), ("AfterLastRow", -2)], []),
    "NumericalPrecisionPolicy": ([("LowPrecisionInt32", 1), ("LowPrecisionInt64", 2), ("LowPrecisionDouble", 4),
                                  ("HighPrecision", 0)], []),
    "ParamTypeFlag": ([("In", 1), ("Out", 2), ("InOut", 3), ("Binary", 4)], ["ParamType"]),
    "TableType": ([("Tables", 1), ("SystemTables", 2), ("Views", 4), ("AllTables", 255)], []),
}

ENUMS = {
    "QSqlDriver": {
        "DbmsType": ["UnknownDbms", "MSSqlServer", "MySqlServer", "PostgreSQL", "Oracle", "Sybase", "SQLite",
                     "Interbase", "DB2", "MimerSQL"],
        "DriverFeature": ["Transactions", "QuerySize", "BLOB", "Unicode", "PreparedQueries", "NamedPlaceholders",
                          "PositionalPlaceholders", "LastInsertId", "BatchOperations", "SimpleLocking",
                          "LowPrecisionNumbers", "EventNotifications", "FinishQuery", "MultipleResultSets",
                          "CancelQuery"],
        "IdentifierType": ["FieldName", "TableName"],
        "NotificationSource": ["UnknownSource", "SelfSource", "OtherSource"],
        "StatementType": ["WhereStatement", "SelectStatement", "UpdateStatement", "InsertStatement",
                          "DeleteStatement"],
    },
    "QSqlQuery": {"BatchExecutionMode": ["ValuesAsRows", "ValuesAsColumns"]},
    "QSqlResult": {"BindingSyntax": ["PositionalBinding", "NamedBinding"], "VirtualHookOperation": []},
    "QSqlError": {"ErrorType": ["NoError", "ConnectionError", "StatementError", "TransactionError", "UnknownError"]},
    "QSqlField": {"RequiredStatus": ["Unknown", "Optional", "Required"]},
    "QSqlTableModel": {"EditStrategy": ["OnFieldChange", "OnRowChange", "OnManualSubmit"]},
    "QSqlRelationalTableModel": {"JoinMode": ["InnerJoin", "LeftJoin"]},
}

EXPECTED = {
    "QSql": [],
    "QSqlDatabase": [
        "new_QSqlDatabase (4)", "delete_QSqlDatabase", "static_QSqlDatabase_addDatabase (4)",
        "static_QSqlDatabase_cloneDatabase (2)", "close", "commit", "connectOptions", "connectionName",
        "static_QSqlDatabase_connectionNames", "static_QSqlDatabase_contains (2)", "static_QSqlDatabase_database (3)",
        "databaseName", "driver", "driverName", "static_QSqlDatabase_drivers", "exec (2)", "hostName",
        "static_QSqlDatabase_isDriverAvailable", "isOpen", "isOpenError", "isValid", "lastError", "moveToThread",
        "numericalPrecisionPolicy", "open (2)", "password", "port", "primaryIndex", "record",
        "static_QSqlDatabase_registerSqlDriver", "static_QSqlDatabase_removeDatabase", "rollback",
        "setConnectOptions (2)", "setDatabaseName", "setHostName", "setNumericalPrecisionPolicy", "setPassword",
        "setPort", "setUserName", "tables (2)", "thread", "transaction", "userName", "py_toString", "__nonzero__",
    ],
    "QSqlDriver": [
        "new_QSqlDriver (2)", "delete_QSqlDriver", "beginTransaction", "py_q_beginTransaction", "py_q_cancelQuery",
        "close", "py_q_close", "commitTransaction", "py_q_commitTransaction", "connectionName", "createResult",
        "py_q_createResult", "dbmsType", "escapeIdentifier", "py_q_escapeIdentifier", "formatValue (2)",
        "py_q_formatValue (2)", "handle", "py_q_handle", "hasFeature", "py_q_hasFeature", "isIdentifierEscaped",
        "py_q_isIdentifierEscaped", "isOpen", "py_q_isOpen", "isOpenError", "lastError", "maximumIdentifierLength",
        "py_q_maximumIdentifierLength", "numericalPrecisionPolicy", "open (6)", "py_q_open (6)", "primaryIndex",
        "py_q_primaryIndex", "record", "py_q_record", "rollbackTransaction", "py_q_rollbackTransaction",
        "setLastError", "py_q_setLastError", "setNumericalPrecisionPolicy", "setOpen", "py_q_setOpen",
        "setOpenError", "py_q_setOpenError", "sqlStatement", "py_q_sqlStatement", "stripDelimiters",
        "py_q_stripDelimiters", "subscribeToNotification", "py_q_subscribeToNotification",
        "subscribedToNotifications", "py_q_subscribedToNotifications", "tables", "py_q_tables",
        "unsubscribeFromNotification", "py_q_unsubscribeFromNotification",
    ],
    "QSqlDriverCreatorBase": ["new_QSqlDriverCreatorBase", "delete_QSqlDriverCreatorBase", "createObject",
                              "py_q_createObject"],
    "QSqlQuery": [
        "new_QSqlQuery (6)", "delete_QSqlQuery", "addBindValue (2)", "at", "bindValue (4)", "boundValue (2)",
        "boundValueName", "boundValueNames", "boundValues", "clear", "driver", "exec (2)", "execBatch (2)",
        "executedQuery", "finish", "first", "isActive", "isForwardOnly", "isNull (2)", "isPositionalBindingEnabled",
        "isSelect", "isValid", "last", "lastError", "lastInsertId", "lastQuery", "next", "nextResult",
        "numRowsAffected", "numericalPrecisionPolicy", "prepare", "previous", "record", "result", "seek (2)",
        "setForwardOnly", "setNumericalPrecisionPolicy", "setPositionalBindingEnabled", "size", "swap", "value (2)",
        "__nonzero__",
    ],
    "QSqlResult": [
        "new_QSqlResult", "delete_QSqlResult", "addBindValue", "at", "bindValue", "py_q_bindValue", "bindValue",
        "py_q_bindValue", "bindValueType (2)", "bindingSyntax", "boundValue (2)", "boundValueCount", "boundValueName",
        "boundValueNames", "boundValues (2)", "clear", "data", "py_q_data", "detachFromResultSet",
        "py_q_detachFromResultSet", "driver", "exec", "py_q_exec", "execBatch (2)", "py_q_execBatch (2)",
        "executedQuery", "fetch", "py_q_fetch", "fetchFirst", "py_q_fetchFirst", "fetchLast", "py_q_fetchLast",
        "fetchNext", "py_q_fetchNext", "fetchPrevious", "py_q_fetchPrevious", "handle", "py_q_handle",
        "hasOutValues", "isActive", "isForwardOnly", "isNull", "py_q_isNull", "isPositionalBindingEnabled",
        "isSelect", "isValid", "lastError", "lastInsertId", "py_q_lastInsertId", "lastQuery", "nextResult",
        "py_q_nextResult", "numRowsAffected", "py_q_numRowsAffected", "numericalPrecisionPolicy", "prepare",
        "py_q_prepare", "record", "py_q_record", "reset", "py_q_reset", "resetBindCount", "savePrepare",
        "py_q_savePrepare", "setActive", "py_q_setActive", "setAt", "py_q_setAt", "setForwardOnly",
        "py_q_setForwardOnly", "setLastError", "py_q_setLastError", "setNumericalPrecisionPolicy",
        "py_q_setNumericalPrecisionPolicy", "setPositionalBindingEnabled", "setQuery", "py_q_setQuery", "setSelect",
        "py_q_setSelect", "size", "py_q_size",
    ],
    "QSqlRecord": [
        "new_QSqlRecord (2)", "delete_QSqlRecord", "append", "clear", "clearValues", "contains", "count", "field (2)",
        "fieldName", "indexOf", "insert", "isEmpty", "isGenerated (2)", "isNull (2)", "keyValues", "__ne__", "__eq__",
        "remove", "replace", "setGenerated (2)", "setNull (2)", "setValue (2)", "swap", "value (2)", "py_toString",
        "__nonzero__",
    ],
    "QSqlIndex": [
        "new_QSqlIndex (4)", "delete_QSqlIndex", "append (2)", "cursorName", "isDescending", "name", "setCursorName",
        "setDescending", "setName", "swap", "__nonzero__",
    ],
    "QSqlField": [
        "new_QSqlField (7)", "delete_QSqlField", "clear", "defaultValue", "isAutoValue", "isGenerated", "isNull",
        "isReadOnly", "isValid", "length", "metaType", "name", "__ne__", "__eq__", "precision", "requiredStatus",
        "setAutoValue", "setDefaultValue", "setGenerated", "setLength", "setMetaType", "setName", "setPrecision",
        "setReadOnly", "setRequired", "setRequiredStatus", "setSqlType", "setTableName", "setType", "setValue", "swap",
        "tableName", "type", "typeID", "value", "py_toString", "__nonzero__",
    ],
    "QSqlError": [
        "new_QSqlError (6)", "delete_QSqlError", "databaseText", "driverText", "isValid", "nativeErrorCode", "__ne__",
        "__eq__", "swap", "text", "type", "py_toString", "__nonzero__",
    ],
    "QSqlQueryModel": [
        "new_QSqlQueryModel (2)", "delete_QSqlQueryModel", "beginInsertColumns", "beginInsertRows",
        "beginRemoveColumns", "beginRemoveRows", "beginResetModel", "py_q_canFetchMore (2)", "clear", "py_q_clear",
        "py_q_columnCount (2)", "py_q_data (2)", "endInsertColumns", "endInsertRows", "endRemoveColumns",
        "endRemoveRows", "endResetModel", "py_q_fetchMore (2)", "py_q_headerData (2)", "indexInQuery",
        "py_q_indexInQuery", "py_q_insertColumns (2)", "lastError", "query (2)", "queryChange", "py_q_queryChange",
        "record (2)", "refresh", "py_q_removeColumns (2)", "py_q_roleNames", "py_q_rowCount (2)",
        "py_q_setHeaderData (2)", "setLastError", "setQuery (3)",
    ],
    "QSqlTableModel": [
        "new_QSqlTableModel (3)", "delete_QSqlTableModel", "py_q_clear", "py_q_clearItemData", "py_q_data (2)",
        "database", "deleteRowFromTable", "py_q_deleteRowFromTable", "editStrategy", "fieldIndex", "filter",
        "py_q_flags", "py_q_headerData (2)", "py_q_indexInQuery", "insertRecord", "insertRowIntoTable",
        "py_q_insertRowIntoTable", "py_q_insertRows (2)", "isDirty (2)", "orderByClause", "py_q_orderByClause",
        "primaryKey", "primaryValues", "record (2)", "py_q_removeColumns (2)", "py_q_removeRows (2)", "py_q_revert",
        "revertRow", "py_q_revertRow", "py_q_rowCount (2)", "py_q_select", "py_q_selectRow", "selectStatement",
        "py_q_selectStatement", "py_q_setData (2)", "setEditStrategy", "py_q_setEditStrategy", "setFilter",
        "py_q_setFilter", "setPrimaryKey", "setRecord", "setSort", "py_q_setSort", "setTable", "py_q_setTable",
        "py_q_sort", "py_q_submit", "tableName", "updateRowInTable", "py_q_updateRowInTable",
    ],
    "QSqlRelationalTableModel": [
        "new_QSqlRelationalTableModel (3)", "delete_QSqlRelationalTableModel", "py_q_clear", "py_q_data (2)",
        "py_q_insertRowIntoTable", "py_q_orderByClause", "relation", "relationModel", "py_q_relationModel",
        "py_q_removeColumns (2)", "py_q_revertRow", "py_q_select", "py_q_selectStatement", "py_q_setData (2)",
        "setJoinMode", "setRelation", "py_q_setRelation", "py_q_setTable", "py_q_updateRowInTable",
    ],
    "QSqlRelation": [
        "new_QSqlRelation (3)", "delete_QSqlRelation", "displayColumn", "indexColumn", "isValid", "swap", "tableName",
        "__nonzero__",
    ],
}

# The py_q_ slots of pure virtuals: through the vtable, guarded against their own override.
PURE = {
    "QSqlDriver": ["py_q_close", "py_q_createResult", "py_q_hasFeature", "py_q_open"],
    "QSqlDriverCreatorBase": ["py_q_createObject"],
    "QSqlResult": ["py_q_data", "py_q_fetch", "py_q_fetchFirst", "py_q_fetchLast", "py_q_isNull",
                   "py_q_numRowsAffected", "py_q_reset", "py_q_size"],
}

# The driver's own virtuals after the QObject set, with their type spellings; None: pure.
DRIVER_OVERRIDES = [
    ("isOpen", ["bool"], "QSqlDriver"),
    ("beginTransaction", ["bool"], "QSqlDriver"),
    ("commitTransaction", ["bool"], "QSqlDriver"),
    ("rollbackTransaction", ["bool"], "QSqlDriver"),
    ("tables", ["QStringList", "QSql::TableType"], "QSqlDriver"),
    ("primaryIndex", ["QSqlIndex", "const QString&"], "QSqlDriver"),
    ("record", ["QSqlRecord", "const QString&"], "QSqlDriver"),
    ("formatValue", ["QString", "const QSqlField&", "bool"], "QSqlDriver"),
    ("escapeIdentifier", ["QString", "const QString&", "QSqlDriver::IdentifierType"], "QSqlDriver"),
    ("sqlStatement", ["QString", "QSqlDriver::StatementType", "const QString&", "const QSqlRecord&", "bool"],
     "QSqlDriver"),
    ("handle", ["QVariant"], "QSqlDriver"),
    ("hasFeature", ["bool", "QSqlDriver::DriverFeature"], None),
    ("close", [""], None),
    ("createResult", ["QSqlResult*"], None),
    ("open", ["bool", "const QString&", "const QString&", "const QString&", "const QString&", "int",
              "const QString&"], None),
    ("subscribeToNotification", ["bool", "const QString&"], "QSqlDriver"),
    ("unsubscribeFromNotification", ["bool", "const QString&"], "QSqlDriver"),
    ("subscribedToNotifications", ["QStringList"], "QSqlDriver"),
    ("isIdentifierEscaped", ["bool", "const QString&", "QSqlDriver::IdentifierType"], "QSqlDriver"),
    ("stripDelimiters", ["QString", "const QString&", "QSqlDriver::IdentifierType"], "QSqlDriver"),
    ("maximumIdentifierLength", ["int", "QSqlDriver::IdentifierType"], "QSqlDriver"),
    ("cancelQuery", ["bool"], "QSqlDriver"),
    ("setOpen", ["", "bool"], "QSqlDriver"),
    ("setOpenError", ["", "bool"], "QSqlDriver"),
    ("setLastError", ["", "const QSqlError&"], "QSqlDriver"),
]

RESULT_OVERRIDES = [
    ("handle", ["QVariant"], "QSqlResult"),
    ("setAt", ["", "int"], "QSqlResult"),
    ("setActive", ["", "bool"], "QSqlResult"),
    ("setLastError", ["", "const QSqlError&"], "QSqlResult"),
    ("setQuery", ["", "const QString&"], "QSqlResult"),
    ("setSelect", ["", "bool"], "QSqlResult"),
    ("setForwardOnly", ["", "bool"], "QSqlResult"),
    ("exec", ["bool"], "QSqlResult"),
    ("prepare", ["bool", "const QString&"], "QSqlResult"),
    ("savePrepare", ["bool", "const QString&"], "QSqlResult"),
    ("bindValue", ["", "int", "const QVariant&", "QSql::ParamType"], "QSqlResult"),
    ("bindValue", ["", "const QString&", "const QVariant&", "QSql::ParamType"], "QSqlResult"),
    ("data", ["QVariant", "int"], None),
    ("isNull", ["bool", "int"], None),
    ("reset", ["bool", "const QString&"], None),
    ("fetch", ["bool", "int"], None),
    ("fetchNext", ["bool"], "QSqlResult"),
    ("fetchPrevious", ["bool"], "QSqlResult"),
    ("fetchFirst", ["bool"], None),
    ("fetchLast", ["bool"], None),
    ("size", ["int"], None),
    ("numRowsAffected", ["int"], None),
    ("record", ["QSqlRecord"], "QSqlResult"),
    ("lastInsertId", ["QVariant"], "QSqlResult"),
    ("execBatch", ["bool", "bool"], "QSqlResult"),
    ("detachFromResultSet", [""], "QSqlResult"),
    ("setNumericalPrecisionPolicy", ["", "QSql::NumericalPrecisionPolicy"], "QSqlResult"),
    ("nextResult", ["bool"], "QSqlResult"),
]

# The model override set's fallbacks that differ from QtCore's model shell, per model shell,
# and the overrides that follow the set; the set itself is QtCore's less parent and
# hasChildren (which QAbstractTableModel makes private).
MODEL_FALLBACKS = {
    "QSqlQueryModel": {
        "index": "QAbstractTableModel", "sibling": "QAbstractTableModel", "rowCount": "QSqlQueryModel",
        "columnCount": "QSqlQueryModel", "data": "QSqlQueryModel", "headerData": "QSqlQueryModel",
        "setHeaderData": "QSqlQueryModel", "dropMimeData": "QAbstractTableModel", "insertColumns": "QSqlQueryModel",
        "removeColumns": "QSqlQueryModel", "fetchMore": "QSqlQueryModel", "canFetchMore": "QSqlQueryModel",
        "flags": "QAbstractTableModel", "roleNames": "QSqlQueryModel", "clear": "QSqlQueryModel",
        "queryChange": "QSqlQueryModel", "indexInQuery": "QSqlQueryModel",
    },
}
TABLE_MODEL_FALLBACKS = {   # (QSqlTableModel's shell, QSqlRelationalTableModel's)
    "rowCount": ("QSqlTableModel", "QSqlTableModel"), "data": ("QSqlTableModel", "QSqlRelationalTableModel"),
    "setData": ("QSqlTableModel", "QSqlRelationalTableModel"), "headerData": ("QSqlTableModel", "QSqlTableModel"),
    "clearItemData": ("QSqlTableModel", "QSqlTableModel"), "insertRows": ("QSqlTableModel", "QSqlTableModel"),
    "removeRows": ("QSqlTableModel", "QSqlTableModel"),
    "removeColumns": ("QSqlTableModel", "QSqlRelationalTableModel"), "flags": ("QSqlTableModel", "QSqlTableModel"),
    "sort": ("QSqlTableModel", "QSqlTableModel"), "submit": ("QSqlTableModel", "QSqlTableModel"),
    "revert": ("QSqlTableModel", "QSqlTableModel"), "clear": ("QSqlTableModel", "QSqlRelationalTableModel"),
    "indexInQuery": ("QSqlTableModel", "QSqlTableModel"),
    "setTable": ("QSqlTableModel", "QSqlRelationalTableModel"),
    "setEditStrategy": ("QSqlTableModel", "QSqlTableModel"), "setSort": ("QSqlTableModel", "QSqlTableModel"),
    "setFilter": ("QSqlTableModel", "QSqlTableModel"), "revertRow": ("QSqlTableModel", "QSqlRelationalTableModel"),
    "select": ("QSqlTableModel", "QSqlRelationalTableModel"), "selectRow": ("QSqlTableModel", "QSqlTableModel"),
    "updateRowInTable": ("QSqlTableModel", "QSqlRelationalTableModel"),
    "insertRowIntoTable": ("QSqlTableModel", "QSqlRelationalTableModel"),
    "deleteRowFromTable": ("QSqlTableModel", "QSqlTableModel"),
    "orderByClause": ("QSqlTableModel", "QSqlRelationalTableModel"),
    "selectStatement": ("QSqlTableModel", "QSqlRelationalTableModel"),
}
QUERY_MODEL_OWN = [
    ("clear", [""]), ("queryChange", [""]), ("indexInQuery", ["QModelIndex", "const QModelIndex&"]),
]
TABLE_MODEL_OWN = [
    ("setTable", ["", "const QString&"]), ("setEditStrategy", ["", "QSqlTableModel::EditStrategy"]),
    ("setSort", ["", "int", "Qt::SortOrder"]), ("setFilter", ["", "const QString&"]), ("revertRow", ["", "int"]),
    ("select", ["bool"]), ("selectRow", ["bool", "int"]), ("updateRowInTable", ["bool", "int", "const QSqlRecord&"]),
    ("insertRowIntoTable", ["bool", "const QSqlRecord&"]), ("deleteRowFromTable", ["bool", "int"]),
    ("orderByClause", ["QString"]), ("selectStatement", ["QString"]),
]
RELATIONAL_MODEL_OWN = [
    ("setRelation", ["", "int", "const QSqlRelation&"]), ("relationModel", ["QSqlTableModel*", "int"]),
]

# (class, reference entry, entry as generated or None when the slot is absent, reason).
QT64_DIFFERENCES = [
    ("QSqlDatabase", "moveToThread", None, "Qt 6.4 has no QSqlDatabase::moveToThread"),
    ("QSqlDatabase", "thread", None, "Qt 6.4 has no QSqlDatabase::thread"),
    # Qt 6.4 has no QSqlDatabaseDefaultConnectionName: the class itself answers the default
    # connection's name, a hand-written static.
    ("QSqlDatabase", None, "static_QSqlDatabase_defaultConnectionName", "Qt 6.4 has no holder class of the name"),
    ("QSqlDriver", "connectionName", None, "Qt 6.4 has no QSqlDriver::connectionName"),
    ("QSqlQuery", "boundValueName", None, "newer than Qt 6.4"),
    ("QSqlQuery", "boundValueNames", None, "newer than Qt 6.4"),
    ("QSqlQuery", "isPositionalBindingEnabled", None, "newer than Qt 6.4"),
    ("QSqlQuery", "setPositionalBindingEnabled", None, "newer than Qt 6.4"),
    ("QSqlResult", "boundValueNames", None, "newer than Qt 6.4"),
    ("QSqlResult", "isPositionalBindingEnabled", None, "newer than Qt 6.4"),
    ("QSqlResult", "setPositionalBindingEnabled", None, "newer than Qt 6.4"),
    # Qt 6.4's boundValues has no Qt::Disambiguated_t form (it returns a reference, given as a copy).
    ("QSqlResult", "boundValues (2)", "boundValues", "Qt 6.4 has only the form without a tag"),
    ("QSqlRecord", "swap", None, "Qt 6.4 has no QSqlRecord::swap"),
    ("QSqlIndex", "swap", None, "Qt 6.4 has no QSqlIndex::swap"),
    ("QSqlField", "swap", None, "Qt 6.4 has no QSqlField::swap"),
    # Qt 6.4's query() returns a copy and has no Qt::Disambiguated_t form.
    ("QSqlQueryModel", "query (2)", "query", "Qt 6.4 returns the query by value"),
    ("QSqlQueryModel", "refresh", None, "Qt 6.4 has no QSqlQueryModel::refresh"),
]
# Enum keys the installed Qt lacks: (class, enum) -> keys.
QT64_ABSENT_KEYS = {("QSqlDriver", "DbmsType"): ["MimerSQL"]}   # Qt 6.4 knows no MimerSQL databases
# Rows the installed Qt lacks.
QT64_ABSENT = ["QSqlDatabaseDefaultConnectionName"]
