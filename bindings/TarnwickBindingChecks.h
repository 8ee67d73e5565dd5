#pragma once
// The tests behind the argument checks that binding descriptions name (generator
// rules/checks.py, NAMED_CHECKS): preconditions Qt leaves to the caller, where breaking one
// makes two owners of an object or a cycle that Qt walks forever. Each is true when the call
// may go ahead; the slot raises ValueError otherwise. The classes are only declared here, so
// that any module's generated code may include this header whatever Qt components it sees.
#include <QtCore/qcontainerfwd.h>

class QAbstractAnimation;
class QAction;
class QBasicMutex;
class QModelRoleDataSpan;
class QObject;
class QGraphicsItem;
class QGraphicsLayoutItem;
class QGraphicsTextItem;
class QHeaderView;
class QLayout;
class QLayoutItem;
class QMimeData;
class QProxyStyle;
class QStyle;
class QStandardItem;
class QTableWidget;
class QTableWidgetItem;
class QUndoGroup;
class QUndoStack;
class QWidget;
class QTextDocument;
class QThread;
class QTreeWidgetItem;

namespace TarnwickBindingChecks {

// ---------------------------------------------------------------- states of objects
// Tests a description's check calls by name where its notation cannot say them: a class
// looked up by name, a global object, a test that must undo what it tries.
//! Whether the object is the application, which the host made and Python must not delete.
bool isApplication(const QObject* object);
//! Whether the mutex is locked: a try that takes it is undone at once.
bool isLocked(QBasicMutex* mutex);
//! Whether the model concatenates tables, whose invalid index Qt reads a row of.
bool isTablesConcatenation(const QObject* model);
//! Whether an element of the span holds the role; the span's element search asserts on none.
bool spanHasRole(const QModelRoleDataSpan* span, int role);
//! Whether the object is the holder or one of the objects the holder holds.
bool isObjectWithin(const QObject* object, const QObject* holder);
//! Whether the object is a QML text edit item: the text document Qt makes reads one.
bool isQuickTextEdit(const QObject* object);
//! Whether the object is a scroll area that cannot do without the viewport it was made with: a
//! text editor (a text edit, a plain text edit), whose document's layout draws on it, and a
//! column view, whose columns are its children, however it is replaced.
bool keepsItsViewport(const QObject* object);
//! Whether the thread, started and not finished, may run Python, as far as the runtime can tell
//! (TarnwickBindingSupport::threadMayRunPython): what ending it where it stands would catch
//! holding the interpreter lock or a lock of the runtime's.
bool threadMayRunPython(QThread* thread);
//! Whether the text names a font table: Qt reads four characters of it.
bool isFontTableTag(const char* tag);
//! Whether one of the document's objects (its children, the frames, lists and tables its
//! createObject made) has the index: Qt reads the format of an index without testing it.
bool documentHasObject(const QTextDocument* document, int objectIndex);
//! Whether an OpenGL context is current on this thread: what a texture or buffer is made in.
bool hasCurrentOpenGLContext();
//! Whether the current context, if any, takes timer queries: desktop OpenGL 3.3 or later.
bool currentContextTakesTimerQueries();
//! Whether the proxy may take the style as its base: none, or a style that is neither the
//! proxy nor one of the styles that hold it (Qt would recurse between them).
bool proxyStyleCanTakeBase(const QProxyStyle* proxy, const QStyle* style);
//! Whether the header may make sections start to end: a range of its model's sections in
//! its orientation (none without a model).
bool headerCanInitialize(const QHeaderView* header, int start, int end);
//! Whether a text editor may insert the mime data: none, or data with a format. Qt 6.4 reads the
//! first of its formats without testing that there is one.
bool isInsertableMimeData(const QMimeData* data);
//! Whether a text editor may paste what the clipboard holds (isInsertableMimeData).
bool clipboardIsInsertable();

// ---------------------------------------------------------------- ownership
//! Whether no C++ owner holds the object: it has no Python object, or Python owns it. What a
//! call that takes ownership may be given without the object ending with two owners.
bool hasNoCppOwner(const void* object);
//! Whether Python owns the object (it has a Python object that will destroy it): what a call
//! may take over that the caller must not keep.
bool isOwnedByPython(const void* object);

// ---------------------------------------------------------------- trees of objects
//! Whether the group may take the animation: the animation is neither the group nor a group
//! holding it, which Qt would recurse into without end.
bool animationGroupCanTake(const QAbstractAnimation* group, const QAbstractAnimation* animation);
//! Whether the tree item may take the child: the child is neither the item nor one of its
//! ancestors, which would become its own ancestor.
bool treeItemCanTake(const QTreeWidgetItem* item, const QTreeWidgetItem* child);
bool treeItemCanTake(const QTreeWidgetItem* item, const QList<QTreeWidgetItem*>& children);
//! Whether the graphics item may take the parent: the parent is neither the item nor one of
//! its descendants, which Qt would walk up from without end.
bool graphicsItemCanTakeParent(const QGraphicsItem* item, const QGraphicsItem* parent);
//! Whether the graphics item may take the child (a group the item): the item's parent the other way.
bool graphicsItemCanTakeChild(const QGraphicsItem* item, const QGraphicsItem* child);
//! Whether the item belongs to no tree and no item: only such an item becomes a header.
bool isFreeTreeItem(const QTreeWidgetItem* item);
//! Whether the action is none or one of the widget's: a menu learns only of its own actions'
//! deletion, and keeps a pointer to its active one.
bool widgetHoldsAction(const QWidget* widget, const QAction* action);
//! Whether the stack is none or one of the group's: a group learns only of its own stacks'
//! deletion, and keeps a pointer to its active one.
bool undoGroupHoldsStack(const QUndoGroup* group, const QUndoStack* stack);
//! Whether the layout may take the item: no layout holds it, the layout included (each would
//! delete it). A layout item has no link to its layout, so the layout that last passed this
//! test for the item is remembered as its holder; that one, the layout a layout item is a child
//! of and the layouts of a widget item's parent widget are asked whether they hold it.
bool layoutCanTakeItem(const QLayout* layout, const QLayoutItem* item);

// ---------------------------------------------------------------- standard items
//! Whether the item is not a model's root item, which its model alone owns.
bool isNoModelRoot(const QStandardItem* item);
bool isNoModelRoot(const QList<QStandardItem*>& items);
//! Whether the standard item may take the child: the child is neither the item nor one of its
//! ancestors, nor a model's root item.
bool standardItemCanTake(const QStandardItem* item, const QStandardItem* child);
bool standardItemCanTake(const QStandardItem* item, const QList<QStandardItem*>& children);
//! Whether a table of rows by columns cells fits what Qt allocates: a pointer per cell,
//! counted in int, refused beyond 16M cells.
bool cellCountFits(int rows, int columns);

// ---------------------------------------------------------------- table widgets
//! Whether the table may take the item into a cell: it is not the table's prototype.
bool tableCanTakeItem(const QTableWidget* table, const QTableWidgetItem* item);
//! Whether the table may take the item as the header of the column (row): it is not the
//! prototype, and no table holds it unless it is that header already.
bool tableCanTakeHorizontalHeader(const QTableWidget* table, const QTableWidgetItem* item, int column);
bool tableCanTakeVerticalHeader(const QTableWidget* table, const QTableWidgetItem* item, int row);

// ---------------------------------------------------------------- graphics layouts
//! Whether the item may be a layout's parent: none, a layout or a widget. Qt takes any other
//! item for a widget.
bool isGraphicsLayoutParent(const QGraphicsLayoutItem* parent);

// ---------------------------------------------------------------- graphics text items
//! True, once the item has its text control: Qt makes it when the item is painted or asked for
//! its document, and the item's press handlers read it without a test. Asking here makes it.
bool textItemMakesItsControl(QGraphicsTextItem* item);

} // namespace TarnwickBindingChecks
