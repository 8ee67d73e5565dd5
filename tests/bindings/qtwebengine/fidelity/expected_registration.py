"""The reference registration table of the web engine module (written against a newer Qt than
6.4): the rows in order, their kinds, shell binders and protocol flag words, and the list
converters; and what the installed Qt 6.4.2 lacks of them."""

# Every row, in wrapper-name order; QObject classes register through their meta object.
ROWS = [
    "QWebChannel", "QWebChannelAbstractTransport", "QWebEngineCertificateError",
    "QWebEngineClientCertificateSelection", "QWebEngineClientCertificateStore", "QWebEngineClientHints",
    "QWebEngineContextMenuRequest", "QWebEngineCookieStore", "QWebEngineCookieStore::FilterRequest",
    "QWebEngineDesktopMediaRequest", "QWebEngineDownloadRequest", "QWebEngineFileSystemAccessRequest",
    "QWebEngineFindTextResult", "QWebEngineFrame", "QWebEngineFullScreenRequest", "QWebEngineHistory",
    "QWebEngineHistoryItem", "QWebEngineHistoryModel", "QWebEngineHttpRequest", "QWebEngineLoadingInfo",
    "QWebEngineNavigationRequest", "QWebEngineNewWindowRequest", "QWebEngineNotification", "QWebEnginePage",
    "QWebEnginePermission", "QWebEngineProfile", "QWebEngineQuotaRequest",
    "QWebEngineRegisterProtocolHandlerRequest", "QWebEngineScript", "QWebEngineScriptCollection",
    "QWebEngineSettings", "QWebEngineUrlRequestInfo", "QWebEngineUrlRequestInterceptor",
    "QWebEngineUrlRequestJob", "QWebEngineUrlScheme", "QWebEngineUrlSchemeHandler", "QWebEngineView",
    "QWebEngineWebAuthPinRequest", "QWebEngineWebAuthUxRequest",
]

QOBJECT_ROWS = {
    "QWebChannel", "QWebChannelAbstractTransport", "QWebEngineClientHints", "QWebEngineContextMenuRequest",
    "QWebEngineCookieStore", "QWebEngineDownloadRequest", "QWebEngineHistory", "QWebEngineHistoryModel",
    "QWebEngineNavigationRequest", "QWebEngineNewWindowRequest", "QWebEngineNotification", "QWebEnginePage",
    "QWebEngineProfile", "QWebEngineUrlRequestInterceptor", "QWebEngineUrlRequestJob",
    "QWebEngineUrlSchemeHandler", "QWebEngineView", "QWebEngineWebAuthUxRequest",
}

SHELL = {
    "QWebChannel", "QWebChannelAbstractTransport", "QWebEngineCookieStore::FilterRequest", "QWebEnginePage",
    "QWebEngineProfile", "QWebEngineUrlRequestInterceptor", "QWebEngineUrlSchemeHandler", "QWebEngineView",
    "QWebEngineWebAuthPinRequest",
}

COMPARE, TRUTH = 0x40000000, 0x80000000
FLAGS = {
    "QWebEngineFileSystemAccessRequest": COMPARE, "QWebEngineFrame": COMPARE | TRUTH,
    "QWebEngineHistoryItem": TRUTH, "QWebEngineHttpRequest": COMPARE, "QWebEnginePermission": COMPARE | TRUTH,
    "QWebEngineQuotaRequest": COMPARE, "QWebEngineRegisterProtocolHandlerRequest": COMPARE,
    "QWebEngineScript": COMPARE, "QWebEngineScriptCollection": TRUTH, "QWebEngineUrlScheme": COMPARE,
}

# Element classes of the QList<T> converters, in registration order.
LIST_CONVERTERS = ["QModelIndex", "QPersistentModelIndex", "QSslCertificate", "QWebEngineFrame",
                   "QWebEngineHistoryItem", "QWebEnginePermission", "QWebEngineScript"]

# Classes Qt 6.4.2 does not declare: no row and no converter of theirs.
QT64_DIFFERENCES = {
    "QWebEngineClientHints", "QWebEngineDesktopMediaRequest", "QWebEngineFrame", "QWebEnginePermission",
    "QWebEngineWebAuthPinRequest", "QWebEngineWebAuthUxRequest",
}
