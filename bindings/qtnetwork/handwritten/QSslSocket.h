  // Qt's server handshake drives the connection it takes for granted: on a socket that is not
  // connected its TLS engine reaches a socket that does not exist. This slot stands before
  // Qt's slot of the same name and refuses such a socket.
  void startServerEncryption(QSslSocket* self)
  {
    if (self->state() != QAbstractSocket::ConnectedState) {
      throw TarnwickRefusal(PyExc_RuntimeError, "QSslSocket.startServerEncryption: the socket is not connected");
    }
    self->startServerEncryption();
  }
