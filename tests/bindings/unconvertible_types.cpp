// Lists the parameter and result types of the bound slots that the runtime cannot convert.
// It starts the runtime with every binding (the web engine's too), walks every registered
// class (the slots of its wrapper and, for a QObject class, the public signals, slots and
// invokable methods of its own meta object) and prints a line per class and one per type
// Python could neither pass nor receive. A type of a class is found as conversion finds it,
// by the record its description resolves to: a description left without its class's record
// is such a type.
//
//   class TAB <class>
//   unconvertible TAB <class> TAB <slot signature> TAB <type>
//   noneonly TAB <class> TAB <slot signature> TAB <type>
//
// A "noneonly" type is a pointer parameter's that takes None alone (an out-parameter of numbers
// Python has no object for). check_unconvertible_types.py compares the lines with what the
// descriptions leave out and with the list of docs/bound.md.
#include "Tarnwick.h"
#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickConversion.h"
#include "TarnwickFullset.h"
#include "TarnwickMethodInfo.h"

#include <QApplication>
#include <QMetaMethod>

#include <algorithm>
#include <cstdio>

namespace {

// A class Python sees objects of: its record (a base entry's too, which its subclasses'
// objects convert to), or a QObject class the runtime wraps as the class of its meta object.
bool isKnownClass(TarnwickClassInfo* record, const QByteArray& name)
{
  return record || TarnwickClassRegistry::instance()->isKnownQObjectClassName(name);
}

// How far values of a type cross between Python and C++ in the given direction.
enum class Crossing
{
  Values,    // values cross
  NoneOnly,  // a pointer parameter that takes only None: no value of its type reaches C++
  Nothing,
};

Crossing crossing(const TarnwickMethodInfo::ParameterInfo& type, bool result)
{
  const int id = type.qtTypeId;
  using Kind = TarnwickMethodInfo::ParameterInfo;
  if (type.kind == Kind::VoidKind || type.kind == Kind::EnumKind || type.kind == Kind::PythonObjectKind) {
    return Crossing::Values;
  }
  if (type.listContainer && type.templateArgPointerDepth == 1) {
    return type.pointerDepth <= 1 && isKnownClass(type.elementClass(), type.templateArgName) ? Crossing::Values
                                                                                           : Crossing::Nothing;
  }
  if (type.pointerDepth > 1) {
    return Crossing::Nothing;
  }
  if (type.pointerDepth == 1) {
    // Texts, an object of a class or a value Python holds as a wrapped copy (the class is
    // registered when the first one is wrapped), a BoolResult for bool*, a QString the callee
    // writes; else None, where the parameter takes a null pointer.
    TarnwickMethodInfo::ParameterInfo value = type;
    value.pointerDepth = 0;
    if (id == QMetaType::Char || id == QMetaType::UChar || isKnownClass(type.wrappedClass(), type.plainTypeName) ||
        TarnwickConv::isAdoptableReturnType(value) ||
        (!result && (id == QMetaType::Bool || id == QMetaType::QString))) {
      return Crossing::Values;
    }
    return !result && !type.refusesNull ? Crossing::NoneOnly : Crossing::Nothing;
  }
  // A value of a class or a type the runtime has a meta type for: converted by its row or
  // converter, or else passed as a wrapped copy made through its meta type.
  return isKnownClass(type.wrappedClass(), type.plainTypeName) || id != TarnwickTypeId::Unknown ? Crossing::Values
                                                                                               : Crossing::Nothing;
}

void listUnconvertible(TarnwickClassInfo* info, const QMetaObject* meta, int first, QList<QByteArray>& lines)
{
  for (int i = first; i < meta->methodCount(); i++) {
    const QMetaMethod method = meta->method(i);
    if (method.access() == QMetaMethod::Private) {
      continue;   // Qt's own private slots (_q_...)
    }
    const TarnwickMethodInfo types(method, info);
    const QList<TarnwickMethodInfo::ParameterInfo>& infos = types.parameterInfos();
    for (int j = 0; j < infos.size(); j++) {
      const Crossing crosses = crossing(infos.at(j), j == 0);
      if (crosses != Crossing::Values) {
        const QByteArray type = j == 0 ? QByteArray(method.typeName()) : method.parameterTypes().at(j - 1);
        lines.append((crosses == Crossing::NoneOnly ? "noneonly\t" : "unconvertible\t") + info->className() + '\t' +
                     method.methodSignature() + '\t' + type);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  Tarnwick::init(Tarnwick::CaptureOutput);
  Tarnwick_Fullset::init();
  // The web engine's classes are registered by the host alone; registering them starts no engine.
  Tarnwick_init_QtWebEngineWidgets(nullptr);

  QList<QByteArray> lines;
  TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
  for (TarnwickClassInfo* info : std::as_const(classes->_knownClassInfos)) {
    if (!info->classWrapper()) {
      continue;   // named only (a base entry): nothing of its own is bound
    }
    lines.append("class\t" + info->className());
    if (QObject* wrapper = info->decorator()) {
      const QMetaObject* meta = wrapper->metaObject();
      listUnconvertible(info, meta, meta->methodOffset(), lines);
    }
    if (info->isQObject() && info->classMetaObject()) {
      const QMetaObject* meta = info->classMetaObject();
      listUnconvertible(info, meta, meta->methodOffset(), lines);
    }
  }
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  for (const QByteArray& line : std::as_const(lines)) {
    std::printf("%s\n", line.constData());
  }
  std::fflush(stdout);
  Tarnwick::cleanup();
  return 0;
}
