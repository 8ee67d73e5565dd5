#pragma once
// What to write instead of the names that scripts written for other Qt bindings reach for and
// that are not here (pyqtSignal, QVariant, the QtTest module, QAction.setMenu, the PyQt6 package),
// as the documents say it, and what to write instead of the calls of bound members that they take
// and this one refuses: the table is TarnwickNamesElsewhere.def, which the import, attribute and
// call errors and the documents share.
#include <QByteArray>

class TarnwickClassInfo;

namespace TarnwickNamesElsewhere {

//! What to write instead of a name no package holds ("pyqtSignal"), as a message's tail (code in
//! quotes); empty for a name the table does not hold.
QByteArray insteadOfName(const QByteArray& name);
//! The same for a Qt module no library binds ("QtTest").
QByteArray insteadOfModule(const QByteArray& module);
//! The same for the package of other Qt bindings ("PyQt6").
QByteArray insteadOfPackage(const QByteArray& package);
//! The same for a member of a bound class that is not bound ("setMenu" of QAction), looked up
//! for the class and then its bases, so that a subclass's objects get it too.
QByteArray insteadOfMember(const TarnwickClassInfo* info, const QByteArray& member);
//! The same for a call of a bound member that other Qt bindings take and this one refuses
//! ("getRgbF" of QColor, whose numbers come back through pointers): the tail of the refusal.
QByteArray insteadOfCall(const TarnwickClassInfo* info, const QByteArray& member);

}  // namespace TarnwickNamesElsewhere
