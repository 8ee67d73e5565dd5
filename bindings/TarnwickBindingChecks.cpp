// The binding support (Python's header with it) first, then Qt.
#include "TarnwickBindingSupport.h"

#include "TarnwickBindingChecks.h"

#include <QtCore/QAbstractAnimation>
#include <QtCore/QAnimationGroup>
#include <QtCore/QList>

// The binding library is built without a module's Qt components when the module is left out
// (TARNWICK_WITHOUT_MODULES); its checks go with it.
#ifdef TARNWICK_HAVE_QtGui_BINDINGS
#include <QtGui/QStandardItem>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QGraphicsItem>
#include <QtWidgets/QGraphicsLayout>
#include <QtWidgets/QGraphicsWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>
#endif

namespace TarnwickBindingChecks {

bool hasNoCppOwner(const void* object)
{
  const TarnwickInstanceWrapper* wrapper = TarnwickBindingSupport::findWrapper(const_cast<void*>(object));
  return !wrapper || wrapper->ownedByRuntime;
}

bool isOwnedByPython(const void* object)
{
  const TarnwickInstanceWrapper* wrapper = TarnwickBindingSupport::findWrapper(const_cast<void*>(object));
  return wrapper && wrapper->ownedByRuntime;
}

bool animationGroupCanTake(const QAbstractAnimation* group, const QAbstractAnimation* animation)
{
  for (const QAbstractAnimation* a = group; a; a = a->group()) {
    if (a == animation) {
      return false;
    }
  }
  return true;
}

#ifdef TARNWICK_HAVE_QtGui_BINDINGS

bool treeItemCanTake(const QTreeWidgetItem* item, const QTreeWidgetItem* child)
{
  for (const QTreeWidgetItem* i = item; i; i = i->parent()) {
    if (i == child) {
      return false;
    }
  }
  return true;
}

bool treeItemCanTake(const QTreeWidgetItem* item, const QList<QTreeWidgetItem*>& children)
{
  for (const QTreeWidgetItem* child : children) {
    if (!treeItemCanTake(item, child)) {
      return false;
    }
  }
  return true;
}

bool graphicsItemCanTakeParent(const QGraphicsItem* item, const QGraphicsItem* parent)
{
  for (const QGraphicsItem* i = parent; i; i = i->parentItem()) {
    if (i == item) {
      return false;
    }
  }
  return true;
}

bool graphicsItemCanTakeChild(const QGraphicsItem* item, const QGraphicsItem* child)
{
  return graphicsItemCanTakeParent(child, item);
}

bool isFreeTreeItem(const QTreeWidgetItem* item)
{
  return !item || (!item->treeWidget() && !item->parent());
}

bool isNoModelRoot(const QStandardItem* item)
{
  return !item || !item->model() || item != item->model()->invisibleRootItem();
}

bool isNoModelRoot(const QList<QStandardItem*>& items)
{
  for (const QStandardItem* item : items) {
    if (!isNoModelRoot(item)) {
      return false;
    }
  }
  return true;
}

bool standardItemCanTake(const QStandardItem* item, const QStandardItem* child)
{
  for (const QStandardItem* i = item; i; i = i->parent()) {
    if (i == child) {
      return false;
    }
  }
  return isNoModelRoot(child);
}

bool standardItemCanTake(const QStandardItem* item, const QList<QStandardItem*>& children)
{
  for (const QStandardItem* child : children) {
    if (!standardItemCanTake(item, child)) {
      return false;
    }
  }
  return true;
}

bool cellCountFits(int rows, int columns)
{
  return rows >= 0 && columns >= 0 && qint64(rows) * columns <= 1 << 24;
}

bool tableCanTakeItem(const QTableWidget* table, const QTableWidgetItem* item)
{
  return item != table->itemPrototype();
}

bool tableCanTakeHorizontalHeader(const QTableWidget* table, const QTableWidgetItem* item, int column)
{
  return tableCanTakeItem(table, item) &&
         (!item || !item->tableWidget() || item == table->horizontalHeaderItem(column));
}

bool tableCanTakeVerticalHeader(const QTableWidget* table, const QTableWidgetItem* item, int row)
{
  return tableCanTakeItem(table, item) && (!item || !item->tableWidget() || item == table->verticalHeaderItem(row));
}

bool isGraphicsLayoutParent(const QGraphicsLayoutItem* parent)
{
  return !parent || dynamic_cast<const QGraphicsLayout*>(parent) || dynamic_cast<const QGraphicsWidget*>(parent);
}

#endif

} // namespace TarnwickBindingChecks
