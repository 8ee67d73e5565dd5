  // The debug server's forms without a host: the debugger runs the code it is sent, so it
  // listens on the loopback address only, where Qt would listen on every address.
  bool static_QQmlDebuggingEnabler_startTcpDebugServer(
      int port, QQmlDebuggingEnabler::StartMode mode = QQmlDebuggingEnabler::DoNotWaitForClient)
  {
    return QQmlDebuggingEnabler::startTcpDebugServer(port, mode, QStringLiteral("127.0.0.1"));
  }
