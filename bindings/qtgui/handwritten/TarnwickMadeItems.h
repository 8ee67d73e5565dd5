#pragma once
// The items a widget or model makes for a Python call, made as Qt's own calls make them but as
// shells where Qt would make a plain item: the runtime learns when the owner deletes a shell,
// so the item's wrapper raises from then on instead of reaching freed memory.

namespace TarnwickMadeItems {

//! A new item of the owner: a clone of the prototype it was given, else a shell of the item
//! class (a template, so that the shell's class is named only where it is declared).
template <class Shell, class Owner>
auto made(const Owner* owner) -> decltype(owner->itemPrototype()->clone())
{
  if (const auto* prototype = owner->itemPrototype()) {
    return prototype->clone();
  }
  return new Shell;
}

//! The prototype a model made from Python has while Python gave it none: the items the model
//! makes itself on first use of a cell (setData, itemFromIndex, an editor's commit) are shells,
//! as made() gives. Python never sees it: the model answers no prototype.
template <class Item, class Shell>
class ShellPrototype : public Item
{
public:
  Item* clone() const override { return new Shell; }

  //! The prototype Python gave the owner, null for none or this kind of prototype.
  static const Item* given(const Item* prototype)
  {
    return dynamic_cast<const ShellPrototype*>(prototype) ? nullptr : prototype;
  }
};

}  // namespace TarnwickMadeItems
