#pragma once
// The runtime module's "Config" object: settings that scripts may change.
#include "TarnwickExport.h"

#include <QObject>

class TARNWICK_EXPORT TarnwickConfigAPI : public QObject
{
  Q_OBJECT

public:
  explicit TarnwickConfigAPI(QObject* parent = nullptr) : QObject(parent) {}

public Q_SLOTS:
  //! The callable added as done callback to every coroutine task scheduled from now on.
  void setTaskDoneCallback(PyObject* object);
};
