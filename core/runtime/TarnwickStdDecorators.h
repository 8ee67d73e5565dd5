#pragma once
// The standard decorators: methods every wrapped QObject gets (connect, disconnect,
// parent, children, findChild, tr, ...), QObject.connect / QObject.disconnect,
// QTimer.singleShot with a callable and the Qt helper functions of class "Qt".
#include "TarnwickExport.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickOwnershipHolders.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QTimer>
#include <QVariant>

class TARNWICK_EXPORT TarnwickStdDecorators : public QObject
{
  Q_OBJECT

public Q_SLOTS:
  // The slot order is the overload order Python sees.
  bool connect(QObject* sender, const QByteArray& signal, PyObject* callable);
  bool connect(QObject* sender, const QByteArray& signal, QObject* receiver, const QByteArray& slot,
               Qt::ConnectionType type = Qt::AutoConnection);
  bool connect(QObject* receiver, QObject* sender, const QByteArray& signal, const QByteArray& slot,
               Qt::ConnectionType type = Qt::AutoConnection);
  bool static_QObject_connect(QObject* sender, const QByteArray& signal, PyObject* callable);
  bool static_QObject_connect(QObject* sender, const QByteArray& signal, QObject* receiver, const QByteArray& slot,
                              Qt::ConnectionType type = Qt::AutoConnection);
  bool disconnect(QObject* sender, const QByteArray& signal, PyObject* callable = nullptr);
  bool disconnect(QObject* sender, const QByteArray& signal, QObject* receiver, const QByteArray& slot);
  bool static_QObject_disconnect(QObject* sender, const QByteArray& signal, PyObject* callable = nullptr);
  bool static_QObject_disconnect(QObject* sender, const QByteArray& signal, QObject* receiver,
                                 const QByteArray& slot);

  const QMetaObject* metaObject(QObject* obj);
  QObject* parent(QObject* o);
  void setParent(QObject* o, TarnwickNewOwnerOfThis<QObject*> parent);
  const QObjectList* children(QObject* o);
  //! Qt's, or while a signal is delivered to a Python method of o, that signal's sender and
  //! method index.
  QObject* sender(QObject* o);
  int senderSignalIndex(QObject* o);
  QObject* findChild(QObject* parent, PyObject* type, const QString& name = QString());
  QList<QObject*> findChildren(QObject* parent, PyObject* type, const QString& name = QString());
  QList<QObject*> findChildren(QObject* parent, PyObject* type, const QRegularExpression& regExp);
  //! QObject::setProperty's result as a bool; null with OverflowError for a number that a
  //! typed property cannot hold. None is the null name, which Qt tests: no property has it. A
  //! QObject written to, or read from, a property of a QObject pointer type goes through the
  //! property's bound setter or getter, as the attribute's write and read do.
  PyObject* setProperty(QObject* o, const char* name, PyObject* value);
  PyObject* property(QObject* o, const char* name);

  double static_Qt_qAbs(double a);
  double static_Qt_qBound(double a, double b, double c);
  void static_Qt_qDebug(const QByteArray& msg);
  void static_Qt_qWarning(const QByteArray& msg);
  void static_Qt_qCritical(const QByteArray& msg);
  void static_Qt_qFatal(const QByteArray& msg);
  bool static_Qt_qFuzzyCompare(double a, double b);
  double static_Qt_qMax(double a, double b);
  double static_Qt_qMin(double a, double b);
  int static_Qt_qRound(double a);
  qlonglong static_Qt_qRound64(double a);
  const char* static_Qt_qVersion();
  int static_Qt_qrand();
  void static_Qt_qsrand(uint a);

  //! QObject::tr's texts are `const char*`: a str or bytes, never another object's text. None
  //! is the null text, which Qt's translate tests and translates to the empty text.
  QString tr(QObject* obj, const char* text, const char* ambig = nullptr, int n = -1);
  QString static_Qt_SIGNAL(const QString& s);
  QString static_Qt_SLOT(const QString& s);
  void static_QTimer_singleShot(int msec, PyObject* callable);
};

//! A parentless single-shot timer that calls a Python callable once and deletes itself.
class TARNWICK_EXPORT TarnwickSingleShotTimer : public QTimer
{
  Q_OBJECT

public:
  TarnwickSingleShotTimer(int msec, PyObject* callable);
  ~TarnwickSingleShotTimer() override;

public Q_SLOTS:
  void slotTimeout();

private:
  TarnwickSafeObjectPtr _callable;
};
