#pragma once
// A list widget's texts inserted as shells in one insertion, as Qt's own insertItems inserts
// the plain items it makes: one rows-inserted notice for the whole list, where inserting the
// shells one by one costs the model's and the views' bookkeeping once per item. Qt offers no
// call that inserts items it is given in one go, so this does what its list model does for
// texts, reaching the model's list and the items' fields through the members' addresses (an
// explicit instantiation may name private members) and the model's protected notices
// through a class that makes them public.
#include <QtWidgets/QListWidget>
#include <QtWidgets/private/qlistwidget_p.h>

namespace TarnwickListItems {

// The address of a private member, handed out by an explicit instantiation.
template <class Tag, typename Tag::Type Member>
struct Reach
{
  friend typename Tag::Type address(Tag) { return Member; }
};
struct ModelItems
{
  using Type = QList<QListWidgetItem*> QListModel::*;
  friend Type address(ModelItems);
};
struct ItemView
{
  using Type = QListWidget* QListWidgetItem::*;
  friend Type address(ItemView);
};
struct ItemData
{
  using Type = QListWidgetItemPrivate* QListWidgetItem::*;
  friend Type address(ItemData);
};
template struct Reach<ModelItems, &QListModel::items>;
template struct Reach<ItemView, &QListWidgetItem::view>;
template struct Reach<ItemData, &QListWidgetItem::d>;

struct Notices : QAbstractListModel
{
  using QAbstractItemModel::beginInsertRows;
  using QAbstractItemModel::endInsertRows;
};

//! Inserts a new Shell for each text at row (clamped to the list, as Qt does). A sorting list
//! sorts each in, as Qt's insertItems does too. Left out of the sanitizer's type checks: Qt
//! does not export its list model's type information, which they would read.
template <class Shell>
__attribute__((no_sanitize("vptr"))) void insertTexts(QListWidget* list, int row, const QStringList& texts)
{
  if (texts.isEmpty()) {
    return;
  }
  // A list widget keeps the model it made: its setModel refuses any other.
  QAbstractItemModel* model = list->model();
  if (list->isSortingEnabled() || !model || qstrcmp(model->metaObject()->className(), "QListModel") != 0) {
    for (qsizetype i = 0; i < texts.size(); i++) {
      list->insertItem(int(row + i), new Shell(texts.at(i)));
    }
    return;
  }
  QList<QListWidgetItem*>& items = static_cast<QListModel*>(model)->*address(ModelItems());
  row = qBound(0, row, int(items.size()));
  (model->*&Notices::beginInsertRows)(QModelIndex(), row, int(row + texts.size() - 1));
  items.reserve(items.size() + texts.size());
  for (const QString& text : texts) {
    QListWidgetItem* item = new Shell(text);
    item->*address(ItemView()) = list;
    (item->*address(ItemData()))->theid = row;
    items.insert(row++, item);
  }
  (model->*&Notices::endInsertRows)();
}

}  // namespace TarnwickListItems
