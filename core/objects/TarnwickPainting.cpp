// Painters Python begins on a widget, ended with the Python call from C++ they began in, and
// paint devices being painted.
#include "TarnwickPainting.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistry.h"

#include <QPaintDeviceWindow>
#include <QPainter>
#include <QWidget>

#include <utility>

namespace {

using BegunPainter = TarnwickPainting::CallScope::BegunPainter;

// Ends the painter unless Python ended it, deleted it or began it on an image meanwhile.
void endOnWidget(const BegunPainter& entry)
{
  PyObject* object = PyWeakref_GetObject(entry.wrapper);   // borrowed; None once it is gone
  if (!TarnwickInstanceWrapper_Check(object) ||
      TarnwickInstanceWrapper_Cast(object)->plainObject != entry.painter) {
    return;
  }
  // The painter classes derive from QPainter alone: their objects start with it.
  auto* painter = static_cast<QPainter*>(entry.painter);
  const QPaintDevice* device = painter->isActive() ? painter->device() : nullptr;
  if (device && (device == entry.device || device->devType() == QInternal::Widget)) {
    painter->end();
  }
}

}  // namespace

void TarnwickPainting::CallScope::endBegun()
{
  // Taken off the list before any is ended: ending one may run Python code that begins another.
  while (!begun.isEmpty()) {
    const QList<BegunPainter> ended = std::exchange(begun, {});
    for (const BegunPainter& entry : ended) {
      endOnWidget(entry);
      Py_DECREF(entry.wrapper);
    }
  }
}

void TarnwickPainting::painterBegun(TarnwickInstanceWrapper* wrapper, void* painter, bool ownedByPython,
                                    PyObject* device)
{
  // The scope of the innermost call from C++ that ends painters (a property's accessors Qt calls
  // end none of their own).
  CallScope* call = TarnwickThreadContext::here().paintingScope;
  // Outside any call from C++ there is no paint event to end with; a painter lent by Qt (the
  // one an item's paint override gets) is Qt's to end.
  if (!call || !ownedByPython || !painter || !TarnwickInstanceWrapper_Check(device)) {
    return;
  }
  QObject* object = TarnwickInstanceWrapper_Cast(device)->liveObject();
  QPaintDevice* painted = nullptr;
  if (auto* widget = qobject_cast<QWidget*>(object)) {
    painted = widget;
  } else if (auto* window = qobject_cast<QPaintDeviceWindow*>(object)) {
    painted = window;   // a raster window paints into its backing store as a widget does
  } else {
    return;
  }
  PyObject* weak = PyWeakref_NewRef(reinterpret_cast<PyObject*>(wrapper), nullptr);
  if (!weak) {
    PyErr_Clear();
    return;
  }
  call->begun.append({weak, painter, painted});
}

bool TarnwickPainting::beingPainted(const TarnwickInstanceWrapper* wrapper)
{
  TarnwickClassInfo* info = wrapper->classInfo();
  TarnwickClassRegistry* registry = TarnwickClassRegistry::instance();
  TarnwickClassInfo* paintDevice = registry && info ? registry->getClassInfo("QPaintDevice") : nullptr;
  void* object = wrapper->plainObject ? wrapper->plainObject : static_cast<void*>(wrapper->liveObject());
  auto* device = static_cast<QPaintDevice*>(paintDevice ? info->castTo(object, paintDevice) : nullptr);
  return device && device->paintingActive();
}
