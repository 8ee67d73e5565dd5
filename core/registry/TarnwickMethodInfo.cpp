#include "TarnwickMethodInfo.h"

#include "TarnwickClassInfo.h"
#include "TarnwickTypeIds.h"

#include <QMetaType>

#include <unordered_map>

QHash<QByteArray, TarnwickMethodInfo*> TarnwickMethodInfo::_cachedSignatures;
QHash<QByteArray, QByteArray> TarnwickMethodInfo::_parameterNameAliases;
QHash<QByteArray, int> TarnwickMethodInfo::_parameterTypeDict;

namespace {

// Qt's id for a type name, registering a type Qt knows by interface but has not yet
// numbered; 0 when Qt has no such type.
int metaTypeIdByName(const QByteArray& name)
{
  if (name.isEmpty()) {
    return 0;
  }
  const QMetaType type = QMetaType::fromName(name);
  return type.isValid() ? type.id() : 0;
}

// Takes a marker off a type text: true when the text was "<prefix>T>", which becomes T.
bool unwrapMarker(QByteArray& name, const char* prefix)
{
  const qsizetype length = qsizetype(qstrlen(prefix));
  if (!name.startsWith(prefix) || !name.endsWith('>')) {
    return false;
  }
  name = name.mid(length, name.size() - length - 1).trimmed();
  return true;
}

struct TypeNameEntry
{
  const char* name;
  int id;
};

// Plain C++ type names and the Qt meta type ids they stand for. Some names map to a
// different id than Qt would give them (char kinds, QtMsgType, the GL types), and
// "QVariant" maps to TarnwickTypeId::VariantParameter: pass the value as a QVariant.
const TypeNameEntry s_typeNames[] = {
    {"long", QMetaType::Long},
    {"qsizetype", QMetaType::LongLong},
    {"int", QMetaType::Int},
    {"Q_LLONG", QMetaType::LongLong},
    {"short", QMetaType::Short},
    {"Q_ULLONG", QMetaType::ULongLong},
    {"char", QMetaType::Char},
    {"qlonglong", QMetaType::LongLong},
    {"signed long", QMetaType::Long},
    {"qulonglong", QMetaType::ULongLong},
    {"signed int", QMetaType::Int},
    {"qint64", QMetaType::LongLong},
    {"signed short", QMetaType::Short},
    {"quint64", QMetaType::ULongLong},
    {"signed char", QMetaType::Char},
    {"QVariantHash", QMetaType::QVariantHash},
    {"ulong", QMetaType::ULong},
    {"QVariantMap", QMetaType::QVariantMap},
    {"unsigned long", QMetaType::ULong},
    {"QVariantList", QMetaType::QVariantList},
    {"uint", QMetaType::UInt},
    {"QHash<QString,QVariant>", QMetaType::QVariantHash},
    {"unsigned int", QMetaType::UInt},
    {"QMap<QString,QVariant>", QMetaType::QVariantMap},
    {"ushort", QMetaType::UShort},
    {"QList<QVariant>", QMetaType::QVariantList},
    {"unsigned short", QMetaType::UShort},
    {"QStringList", QMetaType::QStringList},
    {"uchar", QMetaType::UChar},
    {"QBitArray", QMetaType::QBitArray},
    {"unsigned char", QMetaType::UChar},
    {"QDate", QMetaType::QDate},
    {"bool", QMetaType::Bool},
    {"QTime", QMetaType::QTime},
    {"float", QMetaType::Float},
    {"QDateTime", QMetaType::QDateTime},
    {"double", QMetaType::Double},
    {"QUrl", QMetaType::QUrl},
    {"qreal", QMetaType::Double},
    {"QLocale", QMetaType::QLocale},
    {"QChar", QMetaType::QChar},
    {"QRect", QMetaType::QRect},
    {"QByteArray", QMetaType::QByteArray},
    {"QRectF", QMetaType::QRectF},
    {"QString", QMetaType::QString},
    {"QSize", QMetaType::QSize},
    {"", QMetaType::Void},
    {"QSizeF", QMetaType::QSizeF},
    {"void", QMetaType::Void},
    {"QLine", QMetaType::QLine},
    {"QtMsgType", QMetaType::Int},
    {"QLineF", QMetaType::QLineF},
    {"GLenum", QMetaType::UInt},
    {"QPoint", QMetaType::QPoint},
    {"GLboolean", QMetaType::UChar},
    {"QPointF", QMetaType::QPointF},
    {"GLbitfield", QMetaType::UInt},
    {"QRegularExpression", QMetaType::QRegularExpression},
    {"GLbyte", QMetaType::Char},
    {"QFont", QMetaType::QFont},
    {"GLubyte", QMetaType::UChar},
    {"QPixmap", QMetaType::QPixmap},
    {"GLshort", QMetaType::Short},
    {"QBrush", QMetaType::QBrush},
    {"GLushort", QMetaType::UShort},
    {"QColor", QMetaType::QColor},
    {"GLint", QMetaType::Int},
    {"QCursor", QMetaType::QCursor},
    {"GLuint", QMetaType::UInt},
    {"QPalette", QMetaType::QPalette},
    {"GLsizei", QMetaType::UInt},
    {"QIcon", QMetaType::QIcon},
    {"GLclampf", QMetaType::Float},
    {"QImage", QMetaType::QImage},
    {"GLfloat", QMetaType::Float},
    {"QRegion", QMetaType::QRegion},
    {"GLclampd", QMetaType::Double},
    {"QBitmap", QMetaType::QBitmap},
    {"GLdouble", QMetaType::Double},
    {"QSizePolicy", QMetaType::QSizePolicy},
    {"GLvoid", QMetaType::Void},
    {"QKeySequence", QMetaType::QKeySequence},
    {"qgl_GLintptr", QMetaType::LongLong},
    {"QPen", QMetaType::QPen},
    {"qgl_GLsizeiptr", QMetaType::LongLong},
    {"QTextLength", QMetaType::QTextLength},
    {"size_t", QMetaType::ULongLong},
    {"QMatrix4x4", QMetaType::QMatrix4x4},
    {"qintptr", QMetaType::LongLong},
    {"QTransform", QMetaType::QTransform},
    {"qptrdiff", QMetaType::LongLong},
    {"QTextFormat", QMetaType::QTextFormat},
    {"quintptr", QMetaType::ULongLong},
    {"QVariant", TarnwickTypeId::VariantParameter},
    {"WId", QMetaType::ULongLong},
};

}  // namespace

TarnwickMethodInfo::TarnwickMethodInfo(const QMetaMethod& method, TarnwickClassInfo* classInfo)
  : TarnwickMethodInfo(QByteArray(method.typeName()), method.parameterTypes(), classInfo)
{
}

TarnwickMethodInfo::TarnwickMethodInfo(const QByteArray& returnTypeName, const QList<QByteArray>& argumentTypeNames,
                                       TarnwickClassInfo* classInfo)
{
  _parameterInfos.resize(argumentTypeNames.size() + 1);
  fillParameterInfo(_parameterInfos[0], returnTypeName, classInfo);
  for (int i = 0; i < argumentTypeNames.size(); i++) {
    fillParameterInfo(_parameterInfos[i + 1], argumentTypeNames.at(i), classInfo);
  }
  setupAllowThreads();
}

void TarnwickMethodInfo::setupAllowThreads(bool constructor)
{
  // A method that takes or returns Python objects touches Python references in its C++ code, so
  // it must keep the interpreter lock. So does a call that changes an object's list of children:
  // another Python thread may be reading that list (its conversion holds the lock), and a change
  // made with the lock given up would reallocate it under the read. Those calls give an object a
  // new owner (setParent, a parent item) or make an object of a QObject class, which becomes the
  // child of the parent it is given (one made without a parent keeps the lock as well: most are
  // made in less time than the lock takes to change hands). A call that waits for another thread
  // that may run Python gives the lock up all the same (keeping it, the two would wait for each
  // other for ever): a change it makes to a list of children stays a race with a reader, as in C++.
  const TarnwickClassInfo* made = constructor ? _parameterInfos.at(0).wrappedClass() : nullptr;
  bool changesChildren = made && made->isQObject();
  bool waitsForThreads = false;
  for (const ParameterInfo& info : _parameterInfos) {
    if (info.holdsPythonReferences) {
      _allowThreads = false;
      return;
    }
    changesChildren = changesChildren || info.becomesOwnerOfCallee;
    waitsForThreads = waitsForThreads || info.waitsForOtherThreads;
  }
  _allowThreads = !changesChildren || waitsForThreads;
}

void TarnwickMethodInfo::fillParameterInfo(ParameterInfo& info, const QByteArray& typeText, TarnwickClassInfo* classInfo)
{
  info = ParameterInfo();
  if (typeText.isEmpty()) {
    info.qtTypeId = QMetaType::Void;
    return;
  }

  // Markers wrap the real type, nested in any order; the closing ">" is the last character.
  QByteArray name = typeText;
  for (;;) {
    if (unwrapMarker(name, "TarnwickPassOwnershipToCPP<")) {
      info.givesOwnershipToCpp = true;
    } else if (unwrapMarker(name, "TarnwickPassOwnershipToPython<")) {
      info.givesOwnershipToPython = true;
    } else if (unwrapMarker(name, "TarnwickNewOwnerOfThis<")) {
      info.becomesOwnerOfCallee = true;
    } else if (unwrapMarker(name, "TarnwickNotNull<")) {
      info.refusesNull = true;
    } else if (unwrapMarker(name, "TarnwickKeepAlive<")) {
      info.keepsArgumentAlive = true;
    } else if (unwrapMarker(name, "TarnwickKeepWhileSet<")) {
      info.keepsArgumentWhileSet = true;
    } else if (unwrapMarker(name, "TarnwickUnwatched<")) {
      info.keptUnwatched = true;
    } else if (unwrapMarker(name, "TarnwickReleaseKept<")) {
      info.releasesKeptArgument = true;
    } else if (unwrapMarker(name, "TarnwickPartOfThis<")) {
      info.pointsIntoCallee = true;
    } else if (unwrapMarker(name, "TarnwickStrict<")) {
      info.convertsStrictly = true;
    } else if (unwrapMarker(name, "TarnwickNeedsThis<")) {
      info.needsCallee = true;
    } else if (unwrapMarker(name, "TarnwickNeededByThis<")) {
      info.neededByCallee = true;
    } else if (unwrapMarker(name, "TarnwickPaintsOn<")) {
      info.paintsOnArgument = true;
    } else if (unwrapMarker(name, "TarnwickWaitsForThreads<")) {
      info.waitsForOtherThreads = true;
    } else {
      break;
    }
  }

  info.constQualified = name.startsWith("const ");
  if (info.constQualified) {
    name = name.mid(6);
  }

  // Stars first, then a run of "&" right before them: "QObject*&" is a reference to
  // the type "QObject*", "int&*" a pointer with the reference flag set.
  int end = int(name.size());
  int stars = 0;
  while (end > 0 && name.at(end - 1) == '*') {
    end--;
    stars++;
  }
  info.pointerDepth = quint8(stars);
  if (end > 0 && name.at(end - 1) == '&') {
    info.byReference = true;
    while (end > 0 && name.at(end - 1) == '&') {
      end--;
    }
  }
  name.truncate(end);

  const QByteArray alias = _parameterNameAliases.value(name);
  if (!alias.isEmpty()) {
    name = alias;
  }

  info.qtTypeId = nameToType(name.constData());
  if (info.qtTypeId == TarnwickTypeId::Unknown) {
    const int id = metaTypeIdByName(name);
    info.qtTypeId = id ? id : TarnwickTypeId::Unknown;
  }

  info.plainTypeName = name;
  info.listContainer = name.startsWith("QList<");

  if (name.contains('<')) {
    QByteArray argument = getInnerTemplateTypeName(name);
    if (argument.endsWith('*')) {
      argument.chop(1);
      info.templateArgPointerDepth = 1;
      // The elements of QList<const QInputDevice*> are objects of the wrapped class all the same.
      if (argument.startsWith("const ")) {
        argument.remove(0, 6);
      }
    }
    info.templateArgName = argument;
  }

  // Enums of wrapped classes are often unknown to Qt's registry; the few enums Qt counts
  // among its own types (QCborSimpleType) are enums all the same.
  const bool qtEnum = info.qtTypeId > 0 && (QMetaType(info.qtTypeId).flags() & QMetaType::IsEnumeration);
  // Enums the table above passes as int (QtMsgType) still take only their enum's values.
  const bool enumAsInt = info.qtTypeId == QMetaType::Int && name != "int";
  if (TarnwickTypeId::isRegisteredOrUnknown(info.qtTypeId) || qtEnum || enumAsInt) {
    info.enumType = TarnwickClassInfo::findEnumWrapper(name, classInfo, nullptr);
  }

  // The names of the Python reference types are read here, once per description. A safe
  // handle changes references under its own lock scope, so only a plain one keeps the lock.
  const bool pythonObject = name == "PyObject";
  const bool plainHandle = name == "TarnwickObjectPtr";
  info.pythonObjectElements = info.templateArgName == "PyObject";
  info.holdsPythonReferences =
      pythonObject || plainHandle || info.pythonObjectElements || info.templateArgName == "TarnwickObjectPtr";
  if (pythonObject) {
    info.kind = ParameterInfo::PythonObjectKind;
  } else if (plainHandle || name == "TarnwickSafeObjectPtr") {
    info.kind = ParameterInfo::ObjectPtrKind;
  } else if (info.qtTypeId == QMetaType::Void) {
    info.kind = ParameterInfo::VoidKind;
  } else if (info.enumType) {
    info.kind = ParameterInfo::EnumKind;
  } else if (info.listContainer && info.templateArgPointerDepth == 1) {
    info.kind = ParameterInfo::PointerListKind;
  } else if (info.qtTypeId == TarnwickTypeId::Unknown) {
    info.kind = ParameterInfo::ClassKind;
  } else {
    info.kind = ParameterInfo::ValueKind;
  }
}

TarnwickClassInfo* TarnwickMethodInfo::ParameterInfo::resolveClass(bool element) const
{
  TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
  const QByteArray& name = element ? templateArgName : plainTypeName;
  if (!classes || name.isEmpty()) {
    return nullptr;
  }
  TarnwickClassInfo* info = classes->getClassInfo(name);
  // A class a module import provides is asked for again until the import has made it.
  if (!info && classes->_knownLazyClasses.contains(name)) {
    return nullptr;
  }
  // Read after the lookup, which may have registered classes (a lazy import).
  const quint32 generation = TarnwickClassRegistry::recordsGeneration();
  if (element) {
    _elementClass = info;
    _elementGeneration = generation;
  } else {
    _class = info;
    _classGeneration = generation;
  }
  return info;
}

int TarnwickMethodInfo::nameToType(const char* name)
{
  if (_parameterTypeDict.isEmpty()) {
    for (const TypeNameEntry& entry : s_typeNames) {
      _parameterTypeDict.insert(QByteArray(entry.name), entry.id);
    }
  }
  return _parameterTypeDict.value(QByteArray(name), TarnwickTypeId::Unknown);
}

const TarnwickMethodInfo* TarnwickMethodInfo::cachedMethodInfo(const QByteArray& key, const QByteArray& returnType,
                                                              const QList<QByteArray>& argumentTypes,
                                                              TarnwickClassInfo* classInfo)
{
  if (TarnwickMethodInfo* cached = _cachedSignatures.value(key)) {
    return cached;
  }
  auto* info = new TarnwickMethodInfo(returnType, argumentTypes, classInfo);
  // Parsing may look up enum types and so run other lookups that filled this key.
  if (TarnwickMethodInfo* cached = _cachedSignatures.value(key)) {
    delete info;
    return cached;
  }
  _cachedSignatures.insert(key, info);
  return info;
}

const TarnwickMethodInfo* TarnwickMethodInfo::getCachedMethodInfo(const QMetaMethod& method, TarnwickClassInfo* classInfo)
{
  const QByteArray signature = method.methodSignature();
  const QByteArray returnType(method.typeName());
  const QByteArray key = returnType + " " + signature.mid(signature.indexOf('('));
  // Asked on every call of a Python slot: its parameter types are listed only the first time.
  if (TarnwickMethodInfo* cached = _cachedSignatures.value(key)) {
    return cached;
  }
  return cachedMethodInfo(key, returnType, method.parameterTypes(), classInfo);
}

const TarnwickMethodInfo* TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(int numberOfArguments, const char** arguments)
{
  QList<QByteArray> argumentTypes;
  const QByteArray returnType = numberOfArguments > 0 ? QByteArray(arguments[0]) : QByteArray();
  for (int i = 1; i < numberOfArguments; i++) {
    argumentTypes << QByteArray(arguments[i]);
  }
  return cachedMethodInfo(returnType + "(" + argumentTypes.join(',') + ")", returnType, argumentTypes, nullptr);
}

QByteArray TarnwickMethodInfo::getInnerTemplateTypeName(const QByteArray& typeName)
{
  const int start = int(typeName.indexOf('<'));
  const int end = int(typeName.lastIndexOf('>'));
  if (start <= 0 || end <= 0) {
    return QByteArray();
  }
  return typeName.mid(start + 1, end - start - 1).trimmed();
}

int TarnwickMethodInfo::getInnerTemplateMetaType(const QByteArray& typeName)
{
  const QByteArray inner = getInnerTemplateTypeName(typeName);
  if (inner.isEmpty()) {
    return QMetaType::Void;
  }
  return metaTypeIdByName(inner);
}

QByteArray TarnwickMethodInfo::getInnerListTypeName(const QByteArray& typeName)
{
  const QByteArray inner = getInnerTemplateTypeName(typeName);
  if (!inner.isEmpty()) {
    return inner;
  }
  if (typeName.endsWith("List")) {
    return typeName.left(typeName.size() - 4);
  }
  return QByteArray();
}

void TarnwickMethodInfo::addParameterTypeAlias(const QByteArray& alias, const QByteArray& name)
{
  auto normalise = [](QByteArray text) {
    text.replace("QPair", "std::pair");
    text.replace("QVector", "QList");
    text.replace("> >", ">>");
    return text;
  };
  _parameterNameAliases.insert(normalise(alias), normalise(name));
}

namespace {

// The descriptions of meta types by id. A node map: a description handed out stays where it
// is while later ones are added (a conversion may add one while it reads another).
std::unordered_map<int, TarnwickMethodInfo::ParameterInfo> s_parameterInfoByMetaType;
// The last one asked for: calls returning one type in a row ask for it each time.
const TarnwickMethodInfo::ParameterInfo* s_lastParameterInfo = nullptr;
int s_lastParameterInfoId = 0;

}  // namespace

const TarnwickMethodInfo::ParameterInfo& TarnwickMethodInfo::getParameterInfoForMetaType(int metaTypeId)
{
  if (s_lastParameterInfo && s_lastParameterInfoId == metaTypeId) {
    return *s_lastParameterInfo;
  }
  auto it = s_parameterInfoByMetaType.find(metaTypeId);
  if (it == s_parameterInfoByMetaType.end()) {
    ParameterInfo info;
    const QMetaType type(metaTypeId);
    QByteArray name = type.isValid() ? QByteArray(type.name()) : QByteArray();
    // Qt names the type of a flags property by its template ("QFlags<Qt::WindowType>"),
    // which no wrapper declares: its values are those of the enum.
    if (name.startsWith("QFlags<") && name.endsWith('>')) {
      name = name.mid(7, name.size() - 8);
    }
    fillParameterInfo(info, name, nullptr);
    it = s_parameterInfoByMetaType.emplace(metaTypeId, std::move(info)).first;
  }
  s_lastParameterInfo = &it->second;
  s_lastParameterInfoId = metaTypeId;
  return it->second;
}

void TarnwickMethodInfo::cleanupCachedMethodInfos()
{
  qDeleteAll(_cachedSignatures);
  _cachedSignatures.clear();
  s_parameterInfoByMetaType.clear();
  s_lastParameterInfo = nullptr;
}
