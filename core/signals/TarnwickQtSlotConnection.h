#pragma once
// A signal connected to a Qt slot of a wrapped QObject (`button.clicked.connect(mapper.map)`):
// where Qt can call the slot with the signal's arguments as they are, it does, as for a
// connection made in C++. The slot then runs in its object's thread with Qt's sender() and
// senderSignalIndex() answering the signal's (QSignalMapper::map() reads them), which a call
// from Python could not give it. Any other callable is delivered through Python by the
// connection's TarnwickSignalReceiver, which keeps this connection too (disconnect, the
// sender's end).
#include "TarnwickExport.h"
#include "TarnwickMethodInfo.h"

#include <QObject>


class TARNWICK_EXPORT TarnwickQtSlotConnection
{
public:
  //! How many of the signal's arguments (its parameter list, the result first) a method of a
  //! wrapped C++ class takes (a slot object), as Qt hands a slot the first arguments of its
  //! signal: the most that an overload takes whose parameters pair with the signal's (hide()
  //! for clicked(bool); update() rather than update(QRect)), else the most that any overload
  //! takes up to the signal's count. -2 (all of them) for a method not bound to an object and
  //! when every overload wants more.
  static int argumentsTaken(PyObject* callable, const QList<TarnwickMethodInfo::ParameterInfo>& signalParameters);

  //! Connects the signal straight to the Qt slot that callable, a method bound to a live wrapped
  //! QObject, would call with the arguments its delivery passes: where the overload that takes
  //! that many is the first of its length and a meta method of the object's class whose
  //! parameters are the signal's first ones (QMetaObject::checkConnectArgs). Otherwise false, and
  //! nothing is connected.
  bool connect(QObject* sender, int signalIndex, PyObject* callable, const TarnwickMethodInfo* signal);
  //! Ends the connection; a delivery Qt queued before it is made still, as Qt makes it. Any
  //! thread, no lock needed.
  void disconnect();

private:
  QMetaObject::Connection _connection;
};
