// The registry of Python signal handlers: one TarnwickSignalReceiver per connection,
// kept by (sender, signal index) so that handlers can be removed by callable or all at once.
#include "TarnwickPrivate.h"

#include "TarnwickSignalReceiver.h"

bool Tarnwick::addSignalHandler(QObject* sender, const char* signal, PyObject* callable)
{
  return _p->addSignalHandler(sender, signal, callable);
}

bool Tarnwick::addSignalHandler(QObject* sender, const char* signal, PyObject* module, const QString& callableName)
{
  TarnwickObjectPtr callable = lookupCallable(module, callableName);
  if (!callable) {
    PyErr_Clear();
    return false;
  }
  return _p->addSignalHandler(sender, signal, callable);
}

bool Tarnwick::removeSignalHandler(QObject* sender, const char* signal, PyObject* callable)
{
  return _p->removeSignalHandler(sender, signal, callable);
}

bool Tarnwick::removeSignalHandler(QObject* sender, const char* signal, PyObject* module,
                                   const QString& callableName)
{
  TarnwickObjectPtr callable = lookupCallable(module, callableName);
  if (!callable) {
    // Without a callable nothing is removed (a null callable would remove every handler).
    PyErr_Clear();
    return false;
  }
  return _p->removeSignalHandler(sender, signal, callable);
}

void Tarnwick::removeSignalHandlers()
{
  // Detach the map first: the receivers' destructors must find nothing to remove.
  const QMultiHash<QPair<QObject*, int>, TarnwickSignalReceiver*> receivers = _p->_signalReceivers;
  _p->_signalReceivers.clear();
  for (TarnwickSignalReceiver* receiver : receivers) {
    receiver->markAsRemoved();
    delete receiver;
  }
}

bool TarnwickPrivate::addSignalHandler(QObject* sender, const char* signal, PyObject* callable)
{
  TarnwickGILScope gil;
  if (!sender || !callable) {
    return false;
  }
  const int index = TarnwickSignalReceiver::getSignalIndex(sender, signal);
  if (index < 0) {
    return false;
  }
  auto* receiver = new TarnwickSignalReceiver(sender, index, callable);
  _signalReceivers.insert(qMakePair(sender, index), receiver);
  return true;
}

bool TarnwickPrivate::removeSignalHandler(QObject* sender, const char* signal, PyObject* callable)
{
  TarnwickGILScope gil;
  const int index = TarnwickSignalReceiver::getSignalIndex(sender, signal);
  if (index < 0) {
    return false;
  }
  bool removed = false;
  auto it = _signalReceivers.find(qMakePair(sender, index));
  while (it != _signalReceivers.end() && it.key() == qMakePair(sender, index)) {
    TarnwickSignalReceiver* receiver = it.value();
    if (!callable || receiver->isSameCallable(callable)) {
      receiver->markAsRemoved();
      receiver->deleteLater();
      it = _signalReceivers.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  return removed;
}

void TarnwickPrivate::removeSignalReceiver(TarnwickSignalReceiver* receiver)
{
  TarnwickGILScope gil;
  const auto key = qMakePair(receiver->senderObject(), receiver->signalIndex());
  auto it = _signalReceivers.find(key);
  while (it != _signalReceivers.end() && it.key() == key) {
    if (it.value() == receiver) {
      _signalReceivers.erase(it);
      return;
    }
    ++it;
  }
}
