// The binding support (Python's header with it) first, then Qt.
#include "TarnwickBindingSupport.h"

#include "TarnwickBindingChecks.h"

#include <QtCore/QAbstractAnimation>
#include <QtCore/QAbstractItemModel>
#include <QtCore/QCoreApplication>
#include <QtCore/QMutex>
#include <cstring>
#include <QtCore/QAnimationGroup>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QThread>

// The binding library is built without a module's Qt components when the module is left out
// (TARNWICK_WITHOUT_MODULES); its checks go with it.
#ifdef TARNWICK_HAVE_QtGui_BINDINGS
#include <QtGui/QOpenGLContext>
#include <QtGui/QStandardItem>
#include <QtGui/QTextDocument>
#include <QtGui/QTextObject>
#include <QtGui/QStandardItemModel>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QUndoGroup>
#include <QtGui/QUndoStack>
#include <QtCore/QMimeData>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsItem>
#include <QtWidgets/QGraphicsLayout>
#include <QtWidgets/QGraphicsWidget>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>
#endif

namespace TarnwickBindingChecks {

bool isApplication(const QObject* object)
{
  return object == QCoreApplication::instance();
}

bool isLocked(QBasicMutex* mutex)
{
  if (mutex->tryLock()) {
    mutex->unlock();
    return false;
  }
  return true;
}

bool threadMayRunPython(QThread* thread)
{
  return TarnwickBindingSupport::threadMayRunPython(thread);
}

bool isTablesConcatenation(const QObject* model)
{
  return model->inherits("QConcatenateTablesProxyModel");
}

bool spanHasRole(const QModelRoleDataSpan* span, int role)
{
  for (const QModelRoleData& data : *span) {
    if (data.role() == role) {
      return true;
    }
  }
  return false;
}

bool isObjectWithin(const QObject* object, const QObject* holder)
{
  for (const QObject* o = object; o; o = o->parent()) {
    if (o == holder) {
      return true;
    }
  }
  return false;
}

bool isQuickTextEdit(const QObject* object)
{
  return object && object->inherits("QQuickTextEdit");
}

bool keepsItsViewport(const QObject* object)
{
  return object &&
         (object->inherits("QTextEdit") || object->inherits("QPlainTextEdit") || object->inherits("QColumnView"));
}

bool isFontTableTag(const char* tag)
{
  return std::strlen(tag) == 4;
}

bool hasNoCppOwner(const void* object)
{
  return TarnwickBindingSupport::ownership(object) != TarnwickBindingSupport::OwnedByCpp;
}

bool isOwnedByPython(const void* object)
{
  return TarnwickBindingSupport::ownership(object) == TarnwickBindingSupport::OwnedByPython;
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

namespace {

//! The layout that last took each item given to a layout from Python (layoutCanTakeItem): a
//! stale entry (the layout gone, or the item taken out) is told apart by asking the layout.
using ItemHolders = QHash<const QLayoutItem*, QPointer<QLayout>>;

ItemHolders& itemHolders()
{
  static ItemHolders holders;
  return holders;
}

//! Whether the layout, or a layout below it, holds the item.
bool layoutHolds(const QLayout* layout, const QLayoutItem* item)
{
  for (int i = 0, count = layout->count(); i < count; i++) {
    QLayoutItem* held = layout->itemAt(i);
    if (held == item || (held && held->layout() && held->layout() != layout && layoutHolds(held->layout(), item))) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool widgetHoldsAction(const QWidget* widget, const QAction* action)
{
  return !action || widget->actions().contains(const_cast<QAction*>(action));
}

bool undoGroupHoldsStack(const QUndoGroup* group, const QUndoStack* stack)
{
  return !stack || group->stacks().contains(const_cast<QUndoStack*>(stack));
}

bool layoutCanTakeItem(const QLayout* layout, const QLayoutItem* item)
{
  if (!item) {
    return true;
  }
  // Slots ask this with the interpreter lock given up; the table is the GUI thread's alone, as
  // the layouts of widgets are.
  ItemHolders& holders = itemHolders();
  const QLayout* remembered = holders.value(item).data();
  // A child layout's parent is the layout holding it; a widget's layout items are under its
  // parent widget's layout.
  const QLayout* asLayout = const_cast<QLayoutItem*>(item)->layout();
  const QLayout* parentLayout = asLayout ? qobject_cast<const QLayout*>(asLayout->parent()) : nullptr;
  const QWidget* widget = const_cast<QLayoutItem*>(item)->widget();
  const QLayout* widgetLayout =
    widget && widget->parentWidget() ? widget->parentWidget()->layout() : nullptr;
  for (const QLayout* holder : {remembered, parentLayout, widgetLayout, layout}) {
    if (holder && layoutHolds(holder, item)) {
      return false;
    }
  }
  // An item C++ made or holds that none of those has (a stretch or spacing a layout made
  // itself, read with itemAt) may sit in the layout of any widget: ask them all. Items that
  // Python made and owns skip the walk.
  if (TarnwickBindingSupport::ownership(item) == TarnwickBindingSupport::OwnedByCpp &&
      qobject_cast<QApplication*>(QCoreApplication::instance())) {
    const QWidgetList widgets = QApplication::allWidgets();
    for (const QWidget* w : widgets) {
      if (w->layout() && w->layout() != layout && layoutHolds(w->layout(), item)) {
        return false;
      }
    }
  }
  // Entries of layouts that are gone are dropped whenever the table has doubled since.
  static qsizetype pruneAt = 64;
  if (holders.size() >= pruneAt) {
    holders.removeIf([](ItemHolders::iterator entry) { return entry.value().isNull(); });
    pruneAt = qMax<qsizetype>(64, 2 * holders.size());
  }
  holders.insert(item, const_cast<QLayout*>(layout));
  return true;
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
  // No item (an emptied cell) is never the prototype, which is null while the table has none.
  return !item || item != table->itemPrototype();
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

bool textItemMakesItsControl(QGraphicsTextItem* item)
{
  return item->document() != nullptr;
}

bool documentHasObject(const QTextDocument* document, int objectIndex)
{
  const QList<QTextObject*> objects = document->findChildren<QTextObject*>(Qt::FindDirectChildrenOnly);
  for (const QTextObject* object : objects) {
    if (object->objectIndex() == objectIndex) {
      return true;
    }
  }
  return false;
}

bool hasCurrentOpenGLContext()
{
  return QOpenGLContext::currentContext() != nullptr;
}

bool currentContextTakesTimerQueries()
{
  const QOpenGLContext* context = QOpenGLContext::currentContext();
  return !context || (!context->isOpenGLES() && context->format().version() >= qMakePair(3, 3));
}

bool proxyStyleCanTakeBase(const QProxyStyle* proxy, const QStyle* style)
{
  return !style ||
         (style != proxy && !style->findChildren<QStyle*>().contains(const_cast<QProxyStyle*>(proxy)));
}

bool headerCanInitialize(const QHeaderView* header, int start, int end)
{
  const QAbstractItemModel* model = header->model();
  const int sections = !model ? 0
                       : header->orientation() == Qt::Horizontal ? model->columnCount(header->rootIndex())
                                                                  : model->rowCount(header->rootIndex());
  return start >= 0 && start <= end && end < sections;
}

bool isInsertableMimeData(const QMimeData* data)
{
  return !data || !data->formats().isEmpty();
}

bool clipboardIsInsertable()
{
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return !clipboard || isInsertableMimeData(clipboard->mimeData());
}

#endif

} // namespace TarnwickBindingChecks
