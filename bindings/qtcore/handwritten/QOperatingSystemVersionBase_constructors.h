  // Qt 6.4 has no default constructor: type Unknown and version 0.0.0, every field zero.
  QOperatingSystemVersionBase* new_QOperatingSystemVersionBase()
  {
    return TarnwickShellRegistry<TarnwickShell_QOperatingSystemVersionBase>::add(
        new TarnwickShell_QOperatingSystemVersionBase(QOperatingSystemVersionBase::Unknown, 0, 0, 0));
  }
