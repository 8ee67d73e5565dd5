#pragma once
// The host's own QObject that the example hands to Python: a property, a slot that sets it
// and a signal that tells of the change.
#include <QObject>

class Thermostat : public QObject
{
  Q_OBJECT
  Q_PROPERTY(int target READ target WRITE setTarget NOTIFY targetChanged)

public:
  int target() const { return _target; }

public Q_SLOTS:
  void setTarget(int degrees)
  {
    if (degrees != _target) {
      _target = degrees;
      Q_EMIT targetChanged(degrees);
    }
  }

Q_SIGNALS:
  void targetChanged(int degrees);

private:
  int _target = 18;
};
