"""Reference wrapper slot lists of representative classes (written against Qt 6.11), and
the differences the installed Qt 6.4.2 explains.

A list entry is a slot name, or "name (n)" for n consecutive meta methods of that name
(C++ overloads plus the clones moc makes for default arguments).
"""

EXPECTED = {
    "QObject": [
        "new_QObject (2)", "delete_QObject", "blockSignals", "childEvent", "py_q_childEvent", "children",
        "customEvent", "py_q_customEvent", "dumpObjectInfo", "dumpObjectTree", "dynamicPropertyNames",
        "event", "py_q_event", "eventFilter", "py_q_eventFilter", "installEventFilter", "isQmlExposed",
        "isQuickItemType", "isSignalConnected", "isWidgetType", "isWindowType", "killTimer (2)",
        "moveToThread (2)", "objectName", "removeEventFilter", "sender", "senderSignalIndex",
        "setObjectName", "signalsBlocked", "startTimer (2)", "thread", "timerEvent", "py_q_timerEvent",
    ],
    "QCoreApplication": [
        "delete_QCoreApplication", "static_QCoreApplication_addLibraryPath",
        "static_QCoreApplication_applicationDirPath", "static_QCoreApplication_applicationFilePath",
        "static_QCoreApplication_applicationName", "static_QCoreApplication_applicationPid",
        "static_QCoreApplication_applicationVersion", "static_QCoreApplication_arguments",
        "static_QCoreApplication_closingDown", "py_q_event", "static_QCoreApplication_eventDispatcher",
        "static_QCoreApplication_exec", "static_QCoreApplication_installTranslator",
        "static_QCoreApplication_instance", "static_QCoreApplication_instanceExists",
        "static_QCoreApplication_isQuitLockEnabled", "static_QCoreApplication_isSetuidAllowed",
        "static_QCoreApplication_libraryPaths", "notify", "py_q_notify",
        "static_QCoreApplication_organizationDomain", "static_QCoreApplication_organizationName",
        "static_QCoreApplication_postEvent (2)", "static_QCoreApplication_processEvents (4)",
        "static_QCoreApplication_removeLibraryPath", "static_QCoreApplication_removePostedEvents (2)",
        "static_QCoreApplication_removeTranslator", "resolveInterface", "static_QCoreApplication_sendEvent",
        "static_QCoreApplication_sendPostedEvents (3)", "static_QCoreApplication_setApplicationName",
        "static_QCoreApplication_setApplicationVersion", "static_QCoreApplication_setAttribute (2)",
        "static_QCoreApplication_setEventDispatcher", "static_QCoreApplication_setLibraryPaths",
        "static_QCoreApplication_setOrganizationDomain", "static_QCoreApplication_setOrganizationName",
        "static_QCoreApplication_setQuitLockEnabled", "static_QCoreApplication_setSetuidAllowed",
        "static_QCoreApplication_startingUp", "static_QCoreApplication_testAttribute",
        "static_QCoreApplication_translate (3)",
    ],
    "QEvent": [
        "new_QEvent (2)", "delete_QEvent", "accept", "clone", "py_q_clone", "ignore", "isAccepted",
        "isInputEvent", "isPointerEvent", "isSinglePointEvent", "operator_assign",
        "static_QEvent_registerEventType (2)", "setAccepted", "py_q_setAccepted", "spontaneous", "type",
        "py_toString",
    ],
    "QChildEvent": [
        "new_QChildEvent (2)", "delete_QChildEvent", "added", "child", "py_q_clone", "operator_assign",
        "polished", "removed",
    ],
    "QTimerEvent": [
        "new_QTimerEvent (3)", "delete_QTimerEvent", "py_q_clone", "id", "matches", "operator_assign",
        "timerId",
    ],
    "QDynamicPropertyChangeEvent": [
        "new_QDynamicPropertyChangeEvent (2)", "delete_QDynamicPropertyChangeEvent", "py_q_clone",
        "operator_assign", "propertyName",
    ],
    "QApplicationStateChangeEvent": [
        "new_QApplicationStateChangeEvent (2)", "delete_QApplicationStateChangeEvent", "applicationState",
        "py_q_clone", "operator_assign",
    ],
    # Classes of the extra fidelity description (tests/generator/data/fidelity_extra.toml).
    "QTimer": [
        "new_QTimer (2)", "delete_QTimer", "id", "interval", "isActive", "isSingleShot", "remainingTime",
        "setInterval", "setSingleShot", "setTimerType", "static_QTimer_singleShot (2)", "py_q_timerEvent",
        "timerId", "timerType",
    ],
    "QBasicTimer": [
        "new_QBasicTimer", "delete_QBasicTimer", "id", "isActive", "start (2)", "stop", "swap", "timerId",
    ],
    "QEventLoop": [
        "new_QEventLoop (2)", "delete_QEventLoop", "py_q_event", "exec (2)", "isRunning",
        "processEvents (4)", "wakeUp",
    ],
    "QSocketNotifier": [
        "new_QSocketNotifier (4)", "delete_QSocketNotifier", "py_q_event", "isEnabled", "isValid",
        "setSocket", "socket", "type", "__nonzero__",
    ],
    "QFactoryInterface": ["new_QFactoryInterface", "delete_QFactoryInterface", "keys", "py_q_keys"],
}

# Differences that the installed Qt 6.4.2 explains: (class, reference entry, entry as
# generated or None when the slot is absent, reason).
QT64_DIFFERENCES = [
    ("QObject", "isQmlExposed", None, "QObject::isQmlExposed is newer than Qt 6.4"),
    ("QObject", "killTimer (2)", "killTimer", "Qt 6.4 has no killTimer(Qt::TimerId) overload"),
    ("QObject", "moveToThread (2)", "moveToThread",
     "Qt 6.4's moveToThread has no defaulted Qt::Disambiguated_t parameter (no moc clone)"),
    ("QCoreApplication", "static_QCoreApplication_instanceExists", None,
     "QCoreApplication::instanceExists is newer than Qt 6.4"),
    ("QCoreApplication", "static_QCoreApplication_processEvents (4)", "static_QCoreApplication_processEvents (3)",
     "Qt 6.4 has no processEvents(ProcessEventsFlags, QDeadlineTimer) overload"),
    ("QTimerEvent", "new_QTimerEvent (3)", "new_QTimerEvent (2)",
     "Qt 6.4 has no QTimerEvent(Qt::TimerId) constructor"),
    ("QTimerEvent", "id", None, "QTimerEvent::id() is newer than Qt 6.4 (there it is a protected field)"),
    ("QTimerEvent", "matches", None, "QTimerEvent::matches is newer than Qt 6.4"),
    ("QTimer", "id", None, "QTimer::id is newer than Qt 6.4"),
    ("QBasicTimer", "id", None, "QBasicTimer::id is newer than Qt 6.4"),
    ("QEventLoop", "processEvents (4)", "processEvents (3)",
     "Qt 6.4 has no processEvents(ProcessEventsFlags, QDeadlineTimer) overload"),
]
