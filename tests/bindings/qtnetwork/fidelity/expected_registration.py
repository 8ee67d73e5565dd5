"""The reference QtNetwork registration table (written against Qt 6.11): the rows in order,
their protocol flag words and shell binders, the module-level enums, the aliases and the list
converters; and what the installed Qt 6.4.2 lacks of them.

Rows land with the issue that binds their class: the tests compare every row the build
registers with these tables."""

# Every row, in wrapper-name order; QObject classes register through their meta object.
ROWS = [
    "QAbstractNetworkCache", "QAbstractSocket", "QAuthenticator", "QDnsDomainNameRecord", "QDnsHostAddressRecord",
    "QDnsLookup", "QDnsMailExchangeRecord", "QDnsServiceRecord", "QDnsTextRecord", "QDnsTlsAssociationRecord",
    "QDtls", "QDtlsClientVerifier", "QDtlsClientVerifier::GeneratorParameters", "QFormDataBuilder",
    "QFormDataPartBuilder", "QHostAddress", "QHostInfo", "QHstsPolicy", "QHttp1Configuration",
    "QHttp2Configuration", "QHttpHeaders", "QHttpMultiPart", "QHttpPart", "QIPv6Address", "QLocalServer",
    "QLocalSocket", "QNetworkAccessManager", "QNetworkAddressEntry", "QNetworkCacheMetaData", "QNetworkCookie",
    "QNetworkCookieJar", "QNetworkDatagram", "QNetworkDiskCache", "QNetworkInformation", "QNetworkInterface",
    "QNetworkProxy", "QNetworkProxyFactory", "QNetworkProxyQuery", "QNetworkReply", "QNetworkRequest",
    "QNetworkRequestFactory", "QOcspResponse", "QRestAccessManager", "QRestReply", "QSsl", "QSslCertificate",
    "QSslCertificateExtension", "QSslCipher", "QSslConfiguration", "QSslDiffieHellmanParameters",
    "QSslEllipticCurve", "QSslError", "QSslKey", "QSslPreSharedKeyAuthenticator", "QSslServer", "QSslSocket",
    "QTcpServer", "QTcpSocket", "QUdpSocket",
]

QOBJECT_ROWS = {
    "QAbstractNetworkCache", "QAbstractSocket", "QDnsLookup", "QDtls", "QDtlsClientVerifier", "QHttpMultiPart",
    "QLocalServer", "QLocalSocket", "QNetworkAccessManager", "QNetworkCookieJar", "QNetworkDiskCache",
    "QNetworkInformation", "QNetworkReply", "QRestAccessManager", "QSslServer", "QSslSocket", "QTcpServer",
    "QTcpSocket", "QUdpSocket",
}

# Rows with a shell binder.
SHELL = QOBJECT_ROWS - {"QNetworkInformation"} | {
    "QDtlsClientVerifier::GeneratorParameters", "QHostAddress", "QIPv6Address", "QNetworkProxyFactory",
    "QNetworkRequest", "QSslConfiguration",
}

# Non-zero protocolFlags words; every other row registers 0.
FLAGS = {
    **dict.fromkeys([
        "QAbstractSocket", "QHttpHeaders", "QLocalSocket", "QNetworkDatagram", "QNetworkInterface", "QSslSocket",
        "QTcpSocket", "QUdpSocket",
    ], 0x80000000),
    **dict.fromkeys([
        "QHstsPolicy", "QHttp1Configuration", "QHttp2Configuration", "QHttpPart", "QNetworkAddressEntry",
        "QNetworkCookie", "QNetworkProxy", "QNetworkProxyQuery", "QNetworkRequest",
        "QSslPreSharedKeyAuthenticator",
    ], 0x40000000),
    **dict.fromkeys([
        "QAuthenticator", "QNetworkCacheMetaData", "QSslCipher", "QSslConfiguration", "QSslKey",
    ], 0xc0000000),
    # Values C++ compares and hashes.
    **dict.fromkeys(["QOcspResponse", "QSslError"], 0x41000000),
    **dict.fromkeys([
        "QHostAddress", "QSslCertificate", "QSslDiffieHellmanParameters", "QSslEllipticCurve",
    ], 0xc1000000),
}

# The module-level enums (all scoped: their types, no keys, go onto the module).
GLOBAL_ENUMS = {
    "QDtlsError": ["NoError", "InvalidInputParameters", "InvalidOperation", "UnderlyingSocketError",
                   "RemoteClosedConnectionError", "PeerVerificationError", "TlsInitializationError",
                   "TlsFatalError", "TlsNonFatalError"],
    "QOcspCertificateStatus": ["Good", "Revoked", "Unknown"],
    "QOcspRevocationReason": ["None", "Unspecified", "KeyCompromise", "CACompromise", "AffiliationChanged",
                              "Superseded", "CessationOfOperation", "CertificateHold", "RemoveFromCRL"],
}

# The enums of the class "QSsl": name -> (scoped, flag types over it).
QSSL_ENUMS = {
    "AlertLevel": (True, []), "AlertType": (True, []), "AlternativeNameEntryType": (False, []),
    "EncodingFormat": (False, []), "ImplementedClass": (True, []), "KeyAlgorithm": (False, []),
    "KeyType": (False, []), "SslOption": (False, ["SslOptions"]), "SslProtocol": (False, []),
    "SupportedFeature": (True, []),
}

ALIASES = [
    ("QList<QSsl::ImplementedClass>", "QList<int>"),
    ("QList<QSsl::SslProtocol>", "QList<int>"),
    ("QList<QSsl::SupportedFeature>", "QList<int>"),
    # Not in the reference: names QHostAddress gives types of other classes.
    ("Q_IPV6ADDR", "QIPv6Address"),
    ("QHostAddress::NetworkLayerProtocol", "QAbstractSocket::NetworkLayerProtocol"),
    # Not in the reference: typedefs the cache, reply and DTLS slots name.
    ("QNetworkCacheMetaData::AttributesMap", "QHash<int,QVariant>"),
    ("QNetworkCacheMetaData::RawHeaderList", "QList<std::pair<QByteArray,QByteArray>>"),
    ("QList<QNetworkReply::RawHeaderPair>", "QList<std::pair<QByteArray,QByteArray>>"),
    ("QDtls::GeneratorParameters", "QDtlsClientVerifier::GeneratorParameters"),
]

LIST_CONVERTERS = [
    "QDnsDomainNameRecord", "QDnsHostAddressRecord", "QDnsMailExchangeRecord", "QDnsServiceRecord",
    "QDnsTextRecord", "QDnsTlsAssociationRecord", "QHostAddress", "QHstsPolicy", "QNetworkAddressEntry",
    "QNetworkCookie", "QNetworkInterface", "QNetworkProxy", "QOcspResponse", "QSslCertificate",
    "QSslCertificateExtension", "QSslCipher", "QSslEllipticCurve", "QSslError", "QString",
]

# What the build leaves out of the reference registration, with the reason.
QT64_DIFFERENCES = {
    "QDnsTlsAssociationRecord": "Qt 6.4 has no TLS association records",
    "QFormDataBuilder": "newer than Qt 6.4",
    "QFormDataPartBuilder": "newer than Qt 6.4",
    "QHttp1Configuration": "newer than Qt 6.4",
    "QHttpHeaders": "newer than Qt 6.4",
    "QNetworkRequestFactory": "newer than Qt 6.4",
    "QRestAccessManager": "newer than Qt 6.4",
    "QRestReply": "newer than Qt 6.4",
    "KeyAlgorithm.MlDsa": "Qt 6.4 has no ML-DSA keys",
}
# The QList<QString> pair is never called (string lists keep the value conversion's own
# handling, and the registries are not asked for id 11), so it is not registered.
CONVERTERS_LEFT_OUT = {"QString"}
