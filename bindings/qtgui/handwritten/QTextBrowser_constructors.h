  // Qt 6.4's reload() passes on the resource type of the last source, which stays unset until
  // a source is: the empty source, set before anyone listens, leaves nothing else behind.
  QTextBrowser* new_QTextBrowser(QWidget* parent = nullptr)
  {
    auto* browser = new TarnwickShell_QTextBrowser(parent);
    browser->setSource(QUrl(), QTextDocument::UnknownResource);
    return browser;
  }
