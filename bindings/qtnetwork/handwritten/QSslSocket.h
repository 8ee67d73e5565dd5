  // Qt's server handshake drives the connection it takes for granted: on a socket that is not
  // connected its TLS engine reaches a socket that does not exist. This slot stands before
  // Qt's slot of the same name and refuses such a socket.
  PyObject* startServerEncryption(QSslSocket* self)
  {
    if (self->state() != QAbstractSocket::ConnectedState) {
      PyErr_SetString(PyExc_RuntimeError, "QSslSocket.startServerEncryption: the socket is not connected");
      return nullptr;
    }
    self->startServerEncryption();
    Py_RETURN_NONE;
  }
