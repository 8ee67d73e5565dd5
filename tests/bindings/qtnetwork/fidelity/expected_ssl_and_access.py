"""Reference wrapper slot lists of the SSL and DTLS, certificate, cookie, cache, proxy,
access-manager, reply, request and multipart classes (written against Qt 6.11), and the
differences the installed Qt 6.4.2 explains. Entries as in
tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or "name (n)" for n consecutive
meta methods of that name."""

from fidelity import hashed_by_value

EXPECTED = {
    "QAbstractNetworkCache": [
        "new_QAbstractNetworkCache (2)", "delete_QAbstractNetworkCache", "cacheSize", "py_q_cacheSize",
        "py_q_clear", "data", "py_q_data", "insert", "py_q_insert", "metaData", "py_q_metaData", "prepare",
        "py_q_prepare", "remove", "py_q_remove", "updateMetaData", "py_q_updateMetaData",
    ],
    "QNetworkCacheMetaData": [
        "new_QNetworkCacheMetaData (2)", "delete_QNetworkCacheMetaData", "attributes", "expirationDate",
        "headers", "isValid", "lastModified", "__ne__", "__eq__", "rawHeaders", "saveToDisk", "setAttributes",
        "setExpirationDate", "setHeaders", "setLastModified", "setRawHeaders", "setSaveToDisk", "setUrl",
        "swap", "url", "__nonzero__",
    ],
    "QNetworkDiskCache": [
        "new_QNetworkDiskCache (2)", "delete_QNetworkDiskCache", "cacheDirectory", "py_q_cacheSize",
        "py_q_clear", "py_q_data", "expire", "py_q_expire", "fileMetaData", "py_q_insert", "maximumCacheSize",
        "py_q_metaData", "py_q_prepare", "py_q_remove", "setCacheDirectory", "setMaximumCacheSize",
        "py_q_updateMetaData",
    ],
    "QNetworkCookie": [
        "new_QNetworkCookie (4)", "delete_QNetworkCookie", "domain", "expirationDate", "hasSameIdentifier",
        "isHttpOnly", "isSecure", "isSessionCookie", "name", "normalize", "__ne__", "__eq__",
        "static_QNetworkCookie_parseCookies", "path", "sameSitePolicy", "setDomain", "setExpirationDate",
        "setHttpOnly", "setName", "setPath", "setSameSitePolicy", "setSecure", "setValue", "swap",
        "toRawForm (2)", "value", "py_toString",
    ],
    "QNetworkCookieJar": [
        "new_QNetworkCookieJar (2)", "delete_QNetworkCookieJar", "allCookies", "cookiesForUrl",
        "py_q_cookiesForUrl", "deleteCookie", "py_q_deleteCookie", "insertCookie", "py_q_insertCookie",
        "setAllCookies", "setCookiesFromUrl", "py_q_setCookiesFromUrl", "updateCookie", "py_q_updateCookie",
        "validateCookie", "py_q_validateCookie",
    ],
    "QSslSocket": [
        "new_QSslSocket (2)", "delete_QSslSocket", "static_QSslSocket_activeBackend", "py_q_atEnd",
        "static_QSslSocket_availableBackends", "py_q_bytesAvailable", "py_q_bytesToWrite", "py_q_canReadLine",
        "py_q_close", "py_q_connectToHost (3)", "connectToHostEncrypted (6)", "continueInterruptedHandshake",
        "py_q_disconnectFromHost", "encryptedBytesAvailable", "encryptedBytesToWrite", "ignoreSslErrors",
        "static_QSslSocket_implementedClasses (2)", "static_QSslSocket_isClassImplemented (2)", "isEncrypted",
        "static_QSslSocket_isFeatureSupported (2)", "static_QSslSocket_isProtocolSupported (2)",
        "localCertificate", "localCertificateChain", "mode", "ocspResponses", "peerCertificate",
        "peerCertificateChain", "peerVerifyDepth", "peerVerifyMode", "peerVerifyName", "privateKey", "protocol",
        "py_q_readData", "py_q_resume", "sessionCipher", "sessionProtocol",
        "static_QSslSocket_setActiveBackend", "setLocalCertificate (3)", "setLocalCertificateChain",
        "setPeerVerifyDepth", "setPeerVerifyMode", "setPeerVerifyName", "setPrivateKey (5)", "setProtocol",
        "py_q_setReadBufferSize", "py_q_setSocketDescriptor (3)", "py_q_setSocketOption", "setSslConfiguration",
        "py_q_skipData", "py_q_socketOption", "sslConfiguration", "sslHandshakeErrors",
        "static_QSslSocket_sslLibraryBuildVersionNumber", "static_QSslSocket_sslLibraryBuildVersionString",
        "static_QSslSocket_sslLibraryVersionNumber", "static_QSslSocket_sslLibraryVersionString",
        "static_QSslSocket_supportedFeatures (2)", "static_QSslSocket_supportedProtocols (2)",
        "static_QSslSocket_supportsSsl", "py_q_waitForBytesWritten (2)", "py_q_waitForConnected (2)",
        "py_q_waitForDisconnected (2)", "waitForEncrypted (2)", "py_q_waitForReadyRead (2)", "py_q_writeData",
        "__nonzero__",
    ],
    "QSslConfiguration": [
        "new_QSslConfiguration (2)", "delete_QSslConfiguration", "addCaCertificate", "addCaCertificates (4)",
        "allowedNextProtocols", "backendConfiguration", "caCertificates", "ciphers",
        "static_QSslConfiguration_defaultConfiguration", "static_QSslConfiguration_defaultDtlsConfiguration",
        "diffieHellmanParameters", "dtlsCookieVerificationEnabled", "ellipticCurves", "ephemeralServerKey",
        "handshakeMustInterruptOnError", "isNull", "localCertificate", "localCertificateChain",
        "missingCertificateIsFatal", "nextNegotiatedProtocol", "nextProtocolNegotiationStatus",
        "ocspStaplingEnabled", "__ne__", "operator_assign", "__eq__", "peerCertificate", "peerCertificateChain",
        "peerVerifyDepth", "peerVerifyMode", "preSharedKeyIdentityHint", "privateKey", "protocol",
        "sessionCipher", "sessionProtocol", "sessionTicket", "sessionTicketLifeTimeHint",
        "setAllowedNextProtocols", "setBackendConfiguration (2)", "setBackendConfigurationOption",
        "setCaCertificates", "setCiphers (2)", "static_QSslConfiguration_setDefaultConfiguration",
        "static_QSslConfiguration_setDefaultDtlsConfiguration", "setDiffieHellmanParameters",
        "setDtlsCookieVerificationEnabled", "setEllipticCurves", "setHandshakeMustInterruptOnError",
        "setLocalCertificate", "setLocalCertificateChain", "setMissingCertificateIsFatal",
        "setOcspStaplingEnabled", "setPeerVerifyDepth", "setPeerVerifyMode", "setPreSharedKeyIdentityHint",
        "setPrivateKey", "setProtocol", "setSessionTicket", "setSslOption",
        "static_QSslConfiguration_supportedCiphers", "static_QSslConfiguration_supportedEllipticCurves", "swap",
        "static_QSslConfiguration_systemCaCertificates", "testSslOption", "__nonzero__",
    ],
    "QSslCipher": [
        "new_QSslCipher (4)", "delete_QSslCipher", "authenticationMethod", "encryptionMethod", "isNull",
        "keyExchangeMethod", "name", "__ne__", "operator_assign", "__eq__", "protocol", "protocolString",
        "supportedBits", "swap", "usedBits", "py_toString", "__nonzero__",
    ],
    "QSslEllipticCurve": [
        "new_QSslEllipticCurve", "delete_QSslEllipticCurve", "static_QSslEllipticCurve_fromLongName",
        "static_QSslEllipticCurve_fromShortName", "isTlsNamedCurve", "isValid", "longName", "__ne__", "__eq__",
        "shortName", "py_toString", "__nonzero__",
    ],
    "QSslDiffieHellmanParameters": [
        "new_QSslDiffieHellmanParameters (2)", "delete_QSslDiffieHellmanParameters",
        "static_QSslDiffieHellmanParameters_defaultParameters", "error", "errorString",
        "static_QSslDiffieHellmanParameters_fromEncoded (4)", "isEmpty", "isValid", "__ne__", "operator_assign",
        "__eq__", "swap", "py_toString", "__nonzero__",
    ],
    "QSslPreSharedKeyAuthenticator": [
        "new_QSslPreSharedKeyAuthenticator (2)", "delete_QSslPreSharedKeyAuthenticator", "identity",
        "identityHint", "maximumIdentityLength", "maximumPreSharedKeyLength", "__ne__", "operator_assign",
        "__eq__", "preSharedKey", "setIdentity", "setPreSharedKey", "swap",
    ],
    "QSslCertificate": [
        "new_QSslCertificate (6)", "delete_QSslCertificate", "clear", "digest (2)", "effectiveDate",
        "expiryDate", "extensions", "static_QSslCertificate_fromData (2)",
        "static_QSslCertificate_fromDevice (2)", "static_QSslCertificate_fromFile (2)",
        "static_QSslCertificate_fromPath (3)", "handle", "static_QSslCertificate_importPkcs12 (3)",
        "isBlacklisted", "isNull", "isSelfSigned", "issuerDisplayName", "issuerInfo (2)",
        "issuerInfoAttributes", "__ne__", "operator_assign", "__eq__", "publicKey", "serialNumber",
        "subjectAlternativeNames", "subjectDisplayName", "subjectInfo (2)", "subjectInfoAttributes", "swap",
        "toDer", "toPem", "toText", "static_QSslCertificate_verify (2)", "version", "py_toString",
        "__nonzero__",
    ],
    "QSslCertificateExtension": [
        "new_QSslCertificateExtension (2)", "delete_QSslCertificateExtension", "isCritical", "isSupported",
        "name", "oid", "operator_assign", "swap", "value",
    ],
    "QSslKey": [
        "new_QSslKey (12)", "delete_QSslKey", "algorithm", "clear", "handle", "isNull", "length", "__ne__",
        "operator_assign", "__eq__", "swap", "toDer (2)", "toPem (2)", "type", "py_toString", "__nonzero__",
    ],
    "QSslError": [
        "new_QSslError (4)", "delete_QSslError", "certificate", "error", "errorString", "__ne__",
        "operator_assign", "__eq__", "swap", "py_toString",
    ],
    "QOcspResponse": [
        "new_QOcspResponse (2)", "delete_QOcspResponse", "certificateStatus", "__ne__", "operator_assign",
        "__eq__", "responder", "revocationReason", "subject", "swap",
    ],
    "QDtls": [
        "new_QDtls (2)", "delete_QDtls", "abortHandshake", "cookieGeneratorParameters", "decryptDatagram",
        "doHandshake (2)", "dtlsConfiguration", "dtlsError", "dtlsErrorString", "handleTimeout",
        "handshakeState", "ignoreVerificationErrors", "isConnectionEncrypted", "mtuHint", "peerAddress",
        "peerPort", "peerVerificationErrors", "peerVerificationName", "resumeHandshake", "sessionCipher",
        "sessionProtocol", "setCookieGeneratorParameters", "setDtlsConfiguration", "setMtuHint", "setPeer (2)",
        "setPeerVerificationName", "shutdown", "sslMode", "writeDatagramEncrypted",
    ],
    "QDtlsClientVerifier": [
        "new_QDtlsClientVerifier (2)", "delete_QDtlsClientVerifier", "cookieGeneratorParameters", "dtlsError",
        "dtlsErrorString", "setCookieGeneratorParameters", "verifiedHello", "verifyClient",
    ],
    "QDtlsClientVerifier::GeneratorParameters": [
        "new_QDtlsClientVerifier__GeneratorParameters (3)", "delete_QDtlsClientVerifier__GeneratorParameters",
        "py_set_hash", "py_get_hash", "py_set_secret", "py_get_secret",
    ],
    "QAuthenticator": [
        "new_QAuthenticator (2)", "delete_QAuthenticator", "clear", "isNull", "__ne__", "__eq__", "option",
        "options", "password", "realm", "setOption", "setPassword", "setRealm", "setUser", "user",
        "__nonzero__",
    ],
    "QNetworkProxy": [
        "new_QNetworkProxy (7)", "delete_QNetworkProxy", "static_QNetworkProxy_applicationProxy",
        "capabilities", "hasRawHeader", "header", "headers", "hostName", "isCachingProxy", "isTransparentProxy",
        "__ne__", "__eq__", "password", "port", "rawHeader", "rawHeaderList",
        "static_QNetworkProxy_setApplicationProxy", "setCapabilities", "setHeader", "setHeaders", "setHostName",
        "setPassword", "setPort", "setRawHeader", "setType", "setUser", "swap", "type", "user", "py_toString",
    ],
    "QNetworkProxyQuery": [
        "new_QNetworkProxyQuery (10)", "delete_QNetworkProxyQuery", "localPort", "__ne__", "__eq__",
        "peerHostName", "peerPort", "protocolTag", "queryType", "setLocalPort", "setPeerHostName",
        "setPeerPort", "setProtocolTag", "setQueryType", "setUrl", "swap", "url", "py_toString",
    ],
    "QNetworkProxyFactory": [
        "new_QNetworkProxyFactory", "delete_QNetworkProxyFactory", "static_QNetworkProxyFactory_proxyForQuery",
        "queryProxy (2)", "py_q_queryProxy (2)", "static_QNetworkProxyFactory_setApplicationProxyFactory",
        "static_QNetworkProxyFactory_setUseSystemConfiguration",
        "static_QNetworkProxyFactory_systemProxyForQuery (2)",
        "static_QNetworkProxyFactory_usesSystemConfiguration",
    ],
    "QNetworkAccessManager": [
        "new_QNetworkAccessManager (2)", "delete_QNetworkAccessManager", "addStrictTransportSecurityHosts",
        "autoDeleteReplies", "cache", "clearAccessCache", "clearConnectionCache", "connectToHost (2)",
        "connectToHostEncrypted (4)", "cookieJar", "createRequest (2)", "py_q_createRequest (2)",
        "deleteResource", "enableStrictTransportSecurityStore (2)", "get (3)", "head",
        "isStrictTransportSecurityEnabled", "isStrictTransportSecurityStoreEnabled", "post (3)", "proxy",
        "proxyFactory", "put (3)", "redirectPolicy", "sendCustomRequest (4)", "setAutoDeleteReplies",
        "setCache", "setCookieJar", "setProxy", "setProxyFactory", "setRedirectPolicy",
        "setStrictTransportSecurityEnabled", "setTransferTimeout", "strictTransportSecurityHosts",
        "supportedSchemes", "py_q_supportedSchemes", "transferTimeout",
    ],
    "QNetworkReply": [
        "new_QNetworkReply (2)", "delete_QNetworkReply", "py_q_abort", "attribute", "py_q_close", "error",
        "hasRawHeader", "header", "headers", "py_q_ignoreSslErrors", "ignoreSslErrorsImplementation",
        "py_q_ignoreSslErrorsImplementation", "isFinished", "isRunning", "py_q_isSequential", "manager",
        "operation", "rawHeader", "rawHeaderList", "rawHeaderPairs", "readBufferSize", "request",
        "setAttribute", "setError", "setFinished", "setHeader", "setHeaders", "setOperation", "setRawHeader",
        "setReadBufferSize", "py_q_setReadBufferSize", "setRequest", "setSslConfiguration",
        "setSslConfigurationImplementation", "py_q_setSslConfigurationImplementation", "setUrl",
        "setWellKnownHeader", "sslConfiguration", "sslConfigurationImplementation",
        "py_q_sslConfigurationImplementation", "url", "py_q_writeData",
    ],
    "QNetworkRequest": [
        "new_QNetworkRequest (3)", "delete_QNetworkRequest", "attribute (2)",
        "decompressedSafetyCheckThreshold", "hasRawHeader", "header", "headers", "http1Configuration",
        "http2Configuration", "maximumRedirectsAllowed", "__ne__", "__eq__", "originatingObject",
        "peerVerifyName", "priority", "rawHeader", "rawHeaderList", "setAttribute",
        "setDecompressedSafetyCheckThreshold", "setHeader", "setHeaders", "setHttp1Configuration",
        "setHttp2Configuration", "setMaximumRedirectsAllowed", "setOriginatingObject", "setPeerVerifyName",
        "setPriority", "setRawHeader", "setSslConfiguration", "setTcpKeepAliveProbeCount", "setTransferTimeout",
        "setUrl", "sslConfiguration", "swap", "tcpKeepAliveProbeCount", "transferTimeout", "url",
    ],
    "QHstsPolicy": [
        "new_QHstsPolicy (2)", "delete_QHstsPolicy", "expiry", "host (2)", "includesSubDomains", "isExpired",
        "__ne__", "operator_assign", "__eq__", "setExpiry", "setHost (2)", "setIncludesSubDomains", "swap",
    ],
    "QHttp2Configuration": [
        "new_QHttp2Configuration (2)", "delete_QHttp2Configuration", "huffmanCompressionEnabled", "__ne__",
        "operator_assign", "__eq__", "serverPushEnabled", "setHuffmanCompressionEnabled",
        "setServerPushEnabled", "swap",
    ],
    "QHttpMultiPart": [
        "new_QHttpMultiPart (4)", "delete_QHttpMultiPart", "append", "boundary", "setBoundary",
        "setContentType",
    ],
    "QHttpPart": [
        "new_QHttpPart (2)", "delete_QHttpPart", "__ne__", "operator_assign", "__eq__", "setBody",
        "setBodyDevice", "setHeader", "setRawHeader", "swap", "py_toString",
    ],
}

# (class, reference entry, what the installed Qt gives: None when absent, a list for several
# entries, the reference entry's replacement otherwise; None as reference entry appends).
QT64_DIFFERENCES = [
    # Qt 6.4 has no QHttpHeaders: the header-list accessors came with it.
    ("QNetworkCacheMetaData", "headers", None, "no QHttpHeaders in Qt 6.4"),
    ("QNetworkCacheMetaData", "setHeaders", None, "no QHttpHeaders in Qt 6.4"),
    ("QNetworkProxy", "headers", None, "no QHttpHeaders in Qt 6.4"),
    ("QNetworkProxy", "setHeaders", None, "no QHttpHeaders in Qt 6.4"),
    ("QNetworkReply", "headers", None, "no QHttpHeaders in Qt 6.4"),
    ("QNetworkReply", "setHeaders", None, "no QHttpHeaders in Qt 6.4"),
    ("QNetworkReply", "setWellKnownHeader", None, "no QHttpHeaders::WellKnownHeader in Qt 6.4"),
    ("QNetworkRequest", "headers", None, "no QHttpHeaders in Qt 6.4"),
    ("QNetworkRequest", "setHeaders", None, "no QHttpHeaders in Qt 6.4"),
    ("QNetworkRequest", "http1Configuration", None, "no QHttp1Configuration in Qt 6.4"),
    ("QNetworkRequest", "setHttp1Configuration", None, "no QHttp1Configuration in Qt 6.4"),
    ("QNetworkRequest", "setTcpKeepAliveProbeCount", None, "keep-alive members are newer than Qt 6.4"),
    ("QNetworkRequest", "tcpKeepAliveProbeCount", None, "keep-alive members are newer than Qt 6.4"),
    # Qt 6.4's manager has only get(request); the forms with a body are newer.
    ("QNetworkAccessManager", "get (3)", "get", "no get with a body in Qt 6.4"),
    ("QSslCertificate", "static_QSslCertificate_fromFile (2)", None, "no QSslCertificate::fromFile in Qt 6.4"),
    ("QAuthenticator", "clear", None, "no QAuthenticator::clear in Qt 6.4"),
    ("QHttpPart", "py_toString", None, "Qt 6.4 has no QDebug operator for QHttpPart"),
    # The reply's ignoreSslErrors(QList<QSslError>) is a plain member, bound as QSslSocket's is;
    # the reference lists only the virtual slot's py_q_ form.
    ("QNetworkReply", "py_q_ignoreSslErrors", ["py_q_ignoreSslErrors", "ignoreSslErrors"],
     "the list overload of ignoreSslErrors is a plain member"),
    # Hand-written: refuses a socket that is not connected, on which Qt 6.4's slot crashes.
    ("QSslSocket", None, "startServerEncryption", "guards Qt's slot of the same name"),
]

# Classes of the Parts that Qt 6.4 does not declare: named by the description, reported.
QT64_ABSENT = ["QFormDataBuilder", "QFormDataPartBuilder", "QHttp1Configuration", "QHttpHeaders",
               "QNetworkRequestFactory", "QRestAccessManager", "QRestReply"]

# Shell overrides after QObject's five, as (name, fallback class; None for a pure virtual).
_DEVICE = [("isSequential", "QNetworkReply"), ("open", "QIODevice"), ("close", "QNetworkReply"), ("pos", "QIODevice"),
           ("size", "QIODevice"), ("seek", "QIODevice"), ("atEnd", "QIODevice"), ("reset", "QIODevice"),
           ("bytesAvailable", "QIODevice"), ("bytesToWrite", "QIODevice"), ("canReadLine", "QIODevice"),
           ("waitForReadyRead", "QIODevice"), ("waitForBytesWritten", "QIODevice"), ("readData", None),
           ("readLineData", "QIODevice"), ("skipData", "QIODevice"), ("writeData", "QNetworkReply")]
_CACHE = ["metaData", "updateMetaData", "data", "remove", "cacheSize", "prepare", "insert", "clear"]
SHELLS = {
    "QAbstractNetworkCache": [(n, None) for n in _CACHE],
    "QNetworkDiskCache": [(n, "QNetworkDiskCache") for n in _CACHE + ["expire"]],
    "QNetworkCookieJar": [(n, "QNetworkCookieJar") for n in ("cookiesForUrl", "setCookiesFromUrl", "insertCookie",
                                                              "updateCookie", "deleteCookie", "validateCookie")],
    "QSslSocket": [("isSequential", "QAbstractSocket"), ("open", "QIODevice"), ("close", "QSslSocket"),
                   ("pos", "QIODevice"), ("size", "QIODevice"), ("seek", "QIODevice"), ("atEnd", "QSslSocket"),
                   ("reset", "QIODevice"), ("bytesAvailable", "QSslSocket"), ("bytesToWrite", "QSslSocket"),
                   ("canReadLine", "QSslSocket"), ("waitForReadyRead", "QSslSocket"),
                   ("waitForBytesWritten", "QSslSocket"), ("readData", "QSslSocket"),
                   ("readLineData", "QAbstractSocket"), ("skipData", "QSslSocket"), ("writeData", "QSslSocket"),
                   ("resume", "QSslSocket"), ("connectToHost", "QSslSocket"), ("disconnectFromHost", "QSslSocket"),
                   ("setReadBufferSize", "QSslSocket"), ("socketDescriptor", "QAbstractSocket"),
                   ("setSocketDescriptor", "QSslSocket"), ("setSocketOption", "QSslSocket"),
                   ("socketOption", "QSslSocket"), ("waitForConnected", "QSslSocket"),
                   ("waitForDisconnected", "QSslSocket")],
    "QDtls": [], "QDtlsClientVerifier": [], "QHttpMultiPart": [],
    "QNetworkAccessManager": [("supportedSchemes", "QNetworkAccessManager"),
                              ("createRequest", "QNetworkAccessManager")],
    "QNetworkReply": _DEVICE + [("setReadBufferSize", "QNetworkReply"), ("abort", None),
                                ("ignoreSslErrors", "QNetworkReply"),
                                ("sslConfigurationImplementation", "QNetworkReply"),
                                ("setSslConfigurationImplementation", "QNetworkReply"),
                                ("ignoreSslErrorsImplementation", "QNetworkReply")],
}
# Value classes whose shell only carries the wrapper pointer, and the pure-virtual factory.
VALUE_SHELLS = {"QSslConfiguration": [], "QNetworkRequest": [], "QDtlsClientVerifier::GeneratorParameters": [],
                "QNetworkProxyFactory": [("queryProxy", ["QList<QNetworkProxy >", "const QNetworkProxyQuery&"],
                                          None)]}

# Enums each wrapper re-declares, keys in Qt's order.
ENUMS = {
    "QNetworkCookie": {"RawForm": ["NameAndValueOnly", "Full"], "SameSite": ["Default", "None", "Lax", "Strict"]},
    "QSslConfiguration": {"NextProtocolNegotiationStatus": ["NextProtocolNegotiationNone",
                                                            "NextProtocolNegotiationNegotiated",
                                                            "NextProtocolNegotiationUnsupported"]},
    "QSslDiffieHellmanParameters": {"Error": ["NoError", "InvalidInputDataError", "UnsafeParametersError"]},
    "QSslCertificate": {"PatternSyntax": ["RegularExpression", "Wildcard", "FixedString"],
                        "SubjectInfo": ["Organization", "CommonName", "LocalityName", "OrganizationalUnitName",
                                        "CountryName", "StateOrProvinceName", "DistinguishedNameQualifier",
                                        "SerialNumber", "EmailAddress"]},
    "QDtls": {"HandshakeState": ["HandshakeNotStarted", "HandshakeInProgress", "PeerVerificationFailed",
                                 "HandshakeComplete"]},
    "QNetworkProxy": {"Capability": ["TunnelingCapability", "ListeningCapability", "UdpTunnelingCapability",
                                     "CachingCapability", "HostNameLookupCapability", "SctpTunnelingCapability",
                                     "SctpListeningCapability"],
                      "ProxyType": ["DefaultProxy", "Socks5Proxy", "NoProxy", "HttpProxy", "HttpCachingProxy",
                                    "FtpCachingProxy"]},
    "QNetworkProxyQuery": {"QueryType": ["TcpSocket", "UdpSocket", "SctpSocket", "TcpServer", "UrlRequest",
                                         "SctpServer"]},
    "QNetworkAccessManager": {"Operation": ["HeadOperation", "GetOperation", "PutOperation", "PostOperation",
                                            "DeleteOperation", "CustomOperation", "UnknownOperation"]},
    "QNetworkRequest": {"CacheLoadControl": ["AlwaysNetwork", "PreferNetwork", "PreferCache", "AlwaysCache"],
                        "LoadControl": ["Automatic", "Manual"],
                        "Priority": ["HighPriority", "NormalPriority", "LowPriority"],
                        "RedirectPolicy": ["ManualRedirectPolicy", "NoLessSafeRedirectPolicy",
                                           "SameOriginRedirectPolicy", "UserVerifiedRedirectPolicy"]},
    "QHstsPolicy": {"PolicyFlag": ["IncludeSubDomains"]},
}

# Registration rows: (registerClass, shell binder, protocolFlags) of each class.
REGISTRATION = {
    "QAbstractNetworkCache": (True, True, 0), "QNetworkCacheMetaData": (False, False, 0xC0000000),
    "QNetworkDiskCache": (True, True, 0), "QNetworkCookie": (False, False, 0x40000000),
    "QNetworkCookieJar": (True, True, 0), "QSslSocket": (True, True, 0x80000000),
    "QSslConfiguration": (False, True, 0xC0000000), "QSslCipher": (False, False, 0xC0000000),
    "QSslEllipticCurve": (False, False, 0xC1000000), "QSslDiffieHellmanParameters": (False, False, 0xC1000000),
    "QSslPreSharedKeyAuthenticator": (False, False, 0x40000000), "QSslCertificate": (False, False, 0xC1000000),
    "QSslCertificateExtension": (False, False, 0), "QSslKey": (False, False, 0xC0000000),
    "QSslError": (False, False, 0x41000000), "QOcspResponse": (False, False, 0x41000000),
    "QDtls": (True, True, 0), "QDtlsClientVerifier": (True, True, 0),
    "QDtlsClientVerifier::GeneratorParameters": (False, True, 0), "QAuthenticator": (False, False, 0xC0000000),
    "QNetworkProxy": (False, False, 0x40000000), "QNetworkProxyFactory": (False, True, 0),
    "QNetworkProxyQuery": (False, False, 0x40000000), "QNetworkAccessManager": (True, True, 0),
    "QNetworkReply": (True, True, 0), "QNetworkRequest": (False, True, 0x40000000),
    "QHstsPolicy": (False, False, 0x40000000), "QHttp2Configuration": (False, False, 0x40000000),
    "QHttpMultiPart": (True, True, 0), "QHttpPart": (False, False, 0x40000000),
}

# Values C++ hashes hash so in Python too.
QT64_DIFFERENCES += hashed_by_value([
    ("QOcspResponse", "swap"),
    ("QSslCertificate", "__nonzero__"),
    ("QSslDiffieHellmanParameters", "__nonzero__"),
    ("QSslEllipticCurve", "__nonzero__"),
    ("QSslError", "py_toString"),
])
