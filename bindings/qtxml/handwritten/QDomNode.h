  // Writes the node, with its children, to the stream, as Qt's stream operator does.
  void writeTo(QDomNode* self, QTextStream& stream) { stream << *self; }
