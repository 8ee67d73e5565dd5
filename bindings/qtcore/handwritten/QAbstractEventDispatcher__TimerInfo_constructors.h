  // Qt 6.4's TimerInfo has no default constructor; Python's starts with every field zero. It
  // is a shell like the generated one, so delete_ frees it as such.
  QAbstractEventDispatcher::TimerInfo* new_QAbstractEventDispatcher__TimerInfo() { return TarnwickShellRegistry<TarnwickShell_QAbstractEventDispatcher__TimerInfo>::add(new TarnwickShell_QAbstractEventDispatcher__TimerInfo(0, 0, Qt::TimerType(0))); }
