"""Reference wrapper slot lists of the socket, server, local socket, host address, interface,
DNS and network-information classes (written against Qt 6.11), their shells and re-declared
enums, and the differences the installed Qt 6.4.2 explains. Entries as in
tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or "name (n)" for n
consecutive meta methods of that name."""

from fidelity import hashed_by_value

EXPECTED = {
    "QAbstractSocket": [
        "new_QAbstractSocket", "delete_QAbstractSocket", "abort", "bind (6)", "py_q_bind (3)",
        "py_q_bytesAvailable", "py_q_bytesToWrite", "py_q_close", "connectToHost (5)", "py_q_connectToHost (3)",
        "disconnectFromHost", "py_q_disconnectFromHost", "error", "flush", "py_q_isSequential", "isValid",
        "localAddress", "localPort", "pauseMode", "peerAddress", "peerName", "peerPort", "protocolTag", "proxy",
        "readBufferSize", "py_q_readData", "py_q_readLineData", "resume", "py_q_resume", "setLocalAddress",
        "setLocalPort", "setPauseMode", "setPeerAddress", "setPeerName", "setPeerPort", "setProtocolTag",
        "setProxy", "setReadBufferSize", "py_q_setReadBufferSize", "setSocketDescriptor (3)",
        "py_q_setSocketDescriptor (3)", "setSocketError", "setSocketOption", "py_q_setSocketOption",
        "setSocketState", "py_q_skipData", "socketDescriptor", "py_q_socketDescriptor", "socketOption",
        "py_q_socketOption", "socketType", "state", "py_q_waitForBytesWritten (2)", "waitForConnected (2)",
        "py_q_waitForConnected (2)", "waitForDisconnected (2)", "py_q_waitForDisconnected (2)",
        "py_q_waitForReadyRead (2)", "py_q_writeData", "__nonzero__",
    ],
    "QTcpSocket": ["new_QTcpSocket (2)", "delete_QTcpSocket", "bind (3)", "__nonzero__"],
    "QUdpSocket": [
        "new_QUdpSocket (2)", "delete_QUdpSocket", "bind (3)", "hasPendingDatagrams", "joinMulticastGroup (2)",
        "leaveMulticastGroup (2)", "multicastInterface", "pendingDatagramSize", "readDatagram (3)",
        "receiveDatagram (2)", "setMulticastInterface", "writeDatagram (2)", "__nonzero__",
    ],
    "QNetworkDatagram": [
        "new_QNetworkDatagram (5)", "delete_QNetworkDatagram", "clear", "data", "destinationAddress",
        "destinationPort", "hopLimit", "interfaceIndex", "isNull", "isValid", "makeReply", "operator_assign",
        "senderAddress", "senderPort", "setData", "setDestination", "setHopLimit", "setInterfaceIndex",
        "setSender (2)", "swap", "__nonzero__",
    ],
    "QTcpServer": [
        "new_QTcpServer (2)", "delete_QTcpServer", "addPendingConnection", "close", "errorString",
        "hasPendingConnections", "py_q_hasPendingConnections", "incomingConnection", "py_q_incomingConnection",
        "isListening", "listen (3)", "listenBacklogSize", "maxPendingConnections", "nextPendingConnection",
        "py_q_nextPendingConnection", "pauseAccepting", "proxy", "resumeAccepting", "serverAddress", "serverError",
        "serverPort", "setListenBacklogSize", "setMaxPendingConnections", "setProxy", "setSocketDescriptor",
        "socketDescriptor", "waitForNewConnection (3)",
    ],
    "QSslServer": [
        "new_QSslServer (2)", "delete_QSslServer", "handshakeTimeout", "py_q_incomingConnection",
        "setHandshakeTimeout", "setSslConfiguration", "sslConfiguration",
    ],
    "QLocalServer": [
        "new_QLocalServer (2)", "delete_QLocalServer", "addPendingConnection", "close", "errorString",
        "fullServerName", "hasPendingConnections", "py_q_hasPendingConnections", "incomingConnection",
        "py_q_incomingConnection", "isListening", "listen (2)", "listenBacklogSize", "maxPendingConnections",
        "nextPendingConnection", "py_q_nextPendingConnection", "static_QLocalServer_removeServer", "serverError",
        "serverName", "setListenBacklogSize", "setMaxPendingConnections", "setSocketOptions", "socketDescriptor",
        "socketOptions", "waitForNewConnection (3)",
    ],
    "QLocalSocket": [
        "new_QLocalSocket (2)", "delete_QLocalSocket", "abort", "py_q_bytesAvailable", "py_q_bytesToWrite",
        "py_q_canReadLine", "py_q_close", "connectToServer (4)", "disconnectFromServer", "error", "flush",
        "fullServerName", "py_q_isSequential", "isValid", "py_q_open (2)", "readBufferSize", "py_q_readData",
        "py_q_readLineData", "serverName", "setReadBufferSize", "setServerName", "setSocketDescriptor (3)",
        "setSocketOptions", "py_q_skipData", "socketDescriptor", "socketOptions", "state",
        "py_q_waitForBytesWritten (2)", "waitForConnected (2)", "waitForDisconnected (2)",
        "py_q_waitForReadyRead (2)", "py_q_writeData", "__nonzero__",
    ],
    "QHostAddress": [
        "new_QHostAddress (7)", "delete_QHostAddress", "clear", "isBroadcast", "isGlobal", "isInSubnet (2)",
        "isLinkLocal", "isLoopback", "isMulticast", "isNull", "isPrivateUse", "isSiteLocal", "isUniqueLocalUnicast",
        "__ne__ (2)", "operator_assign", "__eq__ (2)", "static_QHostAddress_parseSubnet", "protocol", "scopeId",
        "setAddress (5)", "setScopeId", "swap", "toIPv4Address (2)", "toIPv6Address", "toString", "py_toString",
        "__nonzero__",
    ],
    "QIPv6Address": ["new_QIPv6Address (2)", "delete_QIPv6Address"],
    "QHostInfo": [
        "new_QHostInfo (3)", "delete_QHostInfo", "static_QHostInfo_abortHostLookup", "addresses", "error",
        "errorString", "static_QHostInfo_fromName", "hostName", "static_QHostInfo_localDomainName",
        "static_QHostInfo_localHostName", "static_QHostInfo_lookupHost", "lookupId", "setAddresses", "setError",
        "setErrorString", "setHostName", "setLookupId", "swap",
    ],
    "QNetworkAddressEntry": [
        "new_QNetworkAddressEntry (2)", "delete_QNetworkAddressEntry", "broadcast", "clearAddressLifetime",
        "dnsEligibility", "ip", "isLifetimeKnown", "isPermanent", "isTemporary", "netmask", "__ne__", "__eq__",
        "preferredLifetime", "prefixLength", "setAddressLifetime", "setBroadcast", "setDnsEligibility", "setIp",
        "setNetmask", "setPrefixLength", "swap", "validityLifetime", "py_toString",
    ],
    "QNetworkInterface": [
        "new_QNetworkInterface (2)", "delete_QNetworkInterface", "addressEntries",
        "static_QNetworkInterface_allAddresses", "static_QNetworkInterface_allInterfaces", "flags",
        "hardwareAddress", "humanReadableName", "index", "static_QNetworkInterface_interfaceFromIndex",
        "static_QNetworkInterface_interfaceFromName", "static_QNetworkInterface_interfaceIndexFromName",
        "static_QNetworkInterface_interfaceNameFromIndex", "isValid", "maximumTransmissionUnit", "name", "swap",
        "type", "py_toString", "__nonzero__",
    ],
    "QDnsLookup": [
        "new_QDnsLookup (11)", "delete_QDnsLookup", "canonicalNameRecords",
        "static_QDnsLookup_defaultPortForProtocol", "error", "errorString", "hostAddressRecords",
        "isAuthenticData", "isFinished", "static_QDnsLookup_isProtocolSupported", "mailExchangeRecords", "name",
        "nameServerRecords", "nameserver", "nameserverPort", "nameserverProtocol", "pointerRecords",
        "serviceRecords", "setName", "setNameserver (4)", "setNameserverPort", "setNameserverProtocol",
        "setSslConfiguration", "setType", "sslConfiguration", "textRecords", "tlsAssociationRecords", "type",
    ],
    "QDnsDomainNameRecord": ["new_QDnsDomainNameRecord (2)", "delete_QDnsDomainNameRecord", "name",
                             "operator_assign", "swap", "timeToLive", "value"],
    "QDnsHostAddressRecord": ["new_QDnsHostAddressRecord (2)", "delete_QDnsHostAddressRecord", "name",
                              "operator_assign", "swap", "timeToLive", "value"],
    "QDnsMailExchangeRecord": ["new_QDnsMailExchangeRecord (2)", "delete_QDnsMailExchangeRecord", "exchange",
                               "name", "operator_assign", "preference", "swap", "timeToLive"],
    "QDnsServiceRecord": ["new_QDnsServiceRecord (2)", "delete_QDnsServiceRecord", "name", "operator_assign",
                          "port", "priority", "swap", "target", "timeToLive", "weight"],
    "QDnsTextRecord": ["new_QDnsTextRecord (2)", "delete_QDnsTextRecord", "name", "operator_assign", "swap",
                       "timeToLive", "values"],
    "QNetworkInformation": [
        "static_QNetworkInformation_availableBackends", "backendName", "static_QNetworkInformation_instance",
        "isBehindCaptivePortal", "isMetered", "static_QNetworkInformation_load (2)",
        "static_QNetworkInformation_loadBackendByFeatures", "static_QNetworkInformation_loadBackendByName",
        "static_QNetworkInformation_loadDefaultBackend", "reachability", "supportedFeatures", "supports",
        "transportMedium",
    ],
}

# (class, reference entry, entry as generated or None when the slot is absent, reason).
QT64_DIFFERENCES = [
    # Not Qt: a py_q_ slot follows the overload of its own parameters (the address forms),
    # before the port forms.
    ("QAbstractSocket", "py_q_bind (3)", "bind (3)", "the port forms, after the py_q_ slot"),
    ("QAbstractSocket", "bind (6)", ["bind (3)", "py_q_bind (3)"], "the address forms and their py_q_ slot"),
    ("QLocalServer", "addPendingConnection", None, "Qt 6.4 has no QLocalServer::addPendingConnection"),
    ("QHostAddress", "isPrivateUse", None, "Qt 6.4 has no QHostAddress::isPrivateUse"),
    # Not Qt: the forms reading sixteen bytes from a pointer read past a shorter argument.
    ("QHostAddress", "new_QHostAddress (7)", "new_QHostAddress (6)", "no const quint8* constructor"),
    ("QHostAddress", "setAddress (5)", "setAddress (4)", "no const quint8* form"),
    ("QDnsLookup", "new_QDnsLookup (11)", "new_QDnsLookup (6)",
     "Qt 6.4 has no constructors with a protocol or a port"),
    ("QDnsLookup", "static_QDnsLookup_defaultPortForProtocol", None, "Qt 6.4's lookups have no protocol"),
    ("QDnsLookup", "isAuthenticData", None, "Qt 6.4 has no QDnsLookup::isAuthenticData"),
    ("QDnsLookup", "static_QDnsLookup_isProtocolSupported", None, "Qt 6.4's lookups have no protocol"),
    ("QDnsLookup", "nameserverPort", None, "Qt 6.4's lookups have no name server port"),
    ("QDnsLookup", "nameserverProtocol", None, "Qt 6.4's lookups have no protocol"),
    ("QDnsLookup", "setNameserver (4)", "setNameserver", "Qt 6.4 sets the name server by address only"),
    ("QDnsLookup", "setNameserverPort", None, "Qt 6.4's lookups have no name server port"),
    ("QDnsLookup", "setNameserverProtocol", None, "Qt 6.4's lookups have no protocol"),
    ("QDnsLookup", "setSslConfiguration", None, "Qt 6.4's lookups have no TLS"),
    ("QDnsLookup", "sslConfiguration", None, "Qt 6.4's lookups have no TLS"),
    ("QDnsLookup", "tlsAssociationRecords", None, "Qt 6.4 has no TLS association records"),
]

# Classes of the reference that the installed Qt lacks; their rows are left out.
QT64_ABSENT = {
    "QDnsTlsAssociationRecord": "Qt 6.4 has no TLS association records",
}

# Shell overrides of the sockets after the QObject set: (Python name, fallback class). The
# TCP and UDP shells leave bind to QAbstractSocket: their own bind(SpecialAddress) hides it.
ABSTRACT_SOCKET_OVERRIDES = [
    ("isSequential", "QAbstractSocket"), ("open", "QIODevice"), ("close", "QAbstractSocket"),
    ("pos", "QIODevice"), ("size", "QIODevice"), ("seek", "QIODevice"), ("atEnd", "QIODevice"),
    ("reset", "QIODevice"), ("bytesAvailable", "QAbstractSocket"), ("bytesToWrite", "QAbstractSocket"),
    ("canReadLine", "QIODevice"), ("waitForReadyRead", "QAbstractSocket"),
    ("waitForBytesWritten", "QAbstractSocket"), ("readData", "QAbstractSocket"),
    ("readLineData", "QAbstractSocket"), ("skipData", "QAbstractSocket"), ("writeData", "QAbstractSocket"),
    ("resume", "QAbstractSocket"), ("bind", "QAbstractSocket"), ("connectToHost", "QAbstractSocket"),
    ("disconnectFromHost", "QAbstractSocket"), ("setReadBufferSize", "QAbstractSocket"),
    ("socketDescriptor", "QAbstractSocket"), ("setSocketDescriptor", "QAbstractSocket"),
    ("setSocketOption", "QAbstractSocket"), ("socketOption", "QAbstractSocket"),
    ("waitForConnected", "QAbstractSocket"), ("waitForDisconnected", "QAbstractSocket"),
]
LOCAL_SOCKET_OVERRIDES = [
    ("isSequential", "QLocalSocket"), ("open", "QLocalSocket"), ("close", "QLocalSocket"), ("pos", "QIODevice"),
    ("size", "QIODevice"), ("seek", "QIODevice"), ("atEnd", "QIODevice"), ("reset", "QIODevice"),
    ("bytesAvailable", "QLocalSocket"), ("bytesToWrite", "QLocalSocket"), ("canReadLine", "QLocalSocket"),
    ("waitForReadyRead", "QLocalSocket"), ("waitForBytesWritten", "QLocalSocket"), ("readData", "QLocalSocket"),
    ("readLineData", "QLocalSocket"), ("skipData", "QLocalSocket"), ("writeData", "QLocalSocket"),
]
# Servers: (Python name, type names, fallback class) after the QObject set.
SERVER_OVERRIDES = {
    "QTcpServer": [("hasPendingConnections", ["bool"], "QTcpServer"),
                   ("nextPendingConnection", ["QTcpSocket*"], "QTcpServer"),
                   ("incomingConnection", ["", "qintptr"], "QTcpServer")],
    "QSslServer": [("hasPendingConnections", ["bool"], "QTcpServer"),
                   ("nextPendingConnection", ["QTcpSocket*"], "QTcpServer"),
                   ("incomingConnection", ["", "qintptr"], "QSslServer")],
    "QLocalServer": [("hasPendingConnections", ["bool"], "QLocalServer"),
                     ("nextPendingConnection", ["QLocalSocket*"], "QLocalServer"),
                     ("incomingConnection", ["", "quintptr"], "QLocalServer")],
    "QDnsLookup": [],
}

# Re-declared enums: name -> (keys in Qt's order, flag types over it).
ENUMS = {
    "QAbstractSocket": {"BindFlag": (["DefaultForPlatform", "ShareAddress", "DontShareAddress", "ReuseAddressHint"],
                                     ["BindMode"]),
                        "PauseMode": (["PauseNever", "PauseOnSslErrors"], ["PauseModes"])},
    "QLocalServer": {"SocketOption": (["NoOptions", "UserAccessOption", "GroupAccessOption", "OtherAccessOption",
                                       "WorldAccessOption", "AbstractNamespaceOption"], ["SocketOptions"])},
    "QLocalSocket": {
        "LocalSocketError": (["ConnectionRefusedError", "PeerClosedError", "ServerNotFoundError",
                              "SocketAccessError", "SocketResourceError", "SocketTimeoutError",
                              "DatagramTooLargeError", "ConnectionError", "UnsupportedSocketOperationError",
                              "UnknownSocketError", "OperationError"], []),
        "LocalSocketState": (["UnconnectedState", "ConnectingState", "ConnectedState", "ClosingState"], []),
        "SocketOption": (["NoOptions", "AbstractNamespaceOption"], ["SocketOptions"])},
    "QHostAddress": {
        "ConversionModeFlag": (["ConvertV4MappedToIPv4", "ConvertV4CompatToIPv4", "ConvertUnspecifiedAddress",
                                "ConvertLocalHost", "TolerantConversion", "StrictConversion"], ["ConversionMode"]),
        "SpecialAddress": (["Null", "Broadcast", "LocalHost", "LocalHostIPv6", "Any", "AnyIPv6", "AnyIPv4"], [])},
    "QHostInfo": {"HostInfoError": (["NoError", "HostNotFound", "UnknownError"], [])},
    "QNetworkAddressEntry": {"DnsEligibilityStatus": (["DnsEligibilityUnknown", "DnsIneligible", "DnsEligible"],
                                                      [])},
    "QNetworkInterface": {
        "InterfaceFlag": (["IsUp", "IsRunning", "CanBroadcast", "IsLoopBack", "IsPointToPoint", "CanMulticast"],
                          ["InterfaceFlags"]),
        "InterfaceType": (["Loopback", "Virtual", "Ethernet", "Slip", "CanBus", "Ppp", "Fddi", "Wifi",
                           "Ieee80211", "Phonet", "Ieee802154", "SixLoWPAN", "Ieee80216", "Ieee1394", "Unknown"],
                          [])},
    "QNetworkInformation": {"Feature": (["Reachability", "CaptivePortal", "TransportMedium", "Metered"],
                                        ["Features"])},
}

# Values C++ hashes hash so in Python too.
QT64_DIFFERENCES += hashed_by_value([
    ("QHostAddress", "__nonzero__"),
])
