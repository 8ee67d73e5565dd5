#include "TarnwickConfigAPI.h"

#include "TarnwickPrivate.h"

void TarnwickConfigAPI::setTaskDoneCallback(PyObject* object)
{
  Tarnwick* runtime = Tarnwick::self();
  if (runtime) {
    runtime->p()->setTaskDoneCallback(TarnwickObjectPtr(object));
  }
}
