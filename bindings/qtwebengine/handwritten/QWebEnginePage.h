  // Qt hands the script's result to a C++ callback, which Python cannot give: the script runs
  // in the page (in world worldId) and its result is dropped.
  void runJavaScript(QWebEnginePage* self, const QString& scriptSource, uint worldId = 0)
  {
    self->runJavaScript(scriptSource, worldId, {});
  }
