  // Qt sends a timer's events to its object until the timer stops, and a QObject's destruction
  // stops only the timers it started itself (startTimer): a timer Python holds would go on
  // sending to freed memory once Qt deleted its object. Each start watches the object, and its
  // destruction unregisters the timer if that object still has it. The QBasicTimer itself is
  // never read there (Python may have freed it), so it keeps its number, which Qt then no longer
  // knows: a later stop() only warns.
  void start(QBasicTimer* self, int msec, TarnwickNotNull<TarnwickKeepAlive<QObject*>> obj)
  {
    forgetObjectWatch(self->timerId());
    self->start(msec, obj);
    watchObject(self->timerId(), obj);
  }
  void start(QBasicTimer* self, int msec, Qt::TimerType timerType,
             TarnwickNotNull<TarnwickKeepAlive<QObject*>> obj)
  {
    forgetObjectWatch(self->timerId());
    self->start(msec, timerType, obj);
    watchObject(self->timerId(), obj);
  }
  void stop(QBasicTimer* self)
  {
    forgetObjectWatch(self->timerId());
    self->stop();
  }

private:
  // The watch of each running timer a Python call started, by timer number. A timer freed by
  // Python leaves its entry, which the next timer of that number replaces; its object's
  // destruction then finds the number no longer its own and does nothing.
  static QMutex& objectWatchesMutex()
  {
    static QMutex mutex;
    return mutex;
  }
  static QHash<int, QMetaObject::Connection>& objectWatches()
  {
    static QHash<int, QMetaObject::Connection> watches;
    return watches;
  }
  static void watchObject(int timerId, QObject* object)
  {
    if (timerId <= 0) {
      return;   // Qt refused to start it
    }
    const QMetaObject::Connection watch = QObject::connect(object, &QObject::destroyed, [timerId, object] {
      QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(object->thread());
      if (!dispatcher) {
        return;
      }
      for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(object)) {
        if (timer.timerId == timerId) {
          dispatcher->unregisterTimer(timerId);
          break;
        }
      }
      QMutexLocker locker(&objectWatchesMutex());
      objectWatches().remove(timerId);
    });
    QMutexLocker locker(&objectWatchesMutex());
    const QMetaObject::Connection replaced = objectWatches().value(timerId);
    objectWatches().insert(timerId, watch);
    if (replaced) {
      QObject::disconnect(replaced);
    }
  }
  static void forgetObjectWatch(int timerId)
  {
    if (timerId <= 0) {
      return;
    }
    QMutexLocker locker(&objectWatchesMutex());
    const QMetaObject::Connection watch = objectWatches().take(timerId);
    if (watch) {
      QObject::disconnect(watch);
    }
  }
