#include "TarnwickMethodInfo.h"

#include "TarnwickClassInfo.h"

#include <QMetaType>

QHash<QByteArray, TarnwickMethodInfo*> TarnwickMethodInfo::_cachedSignatures;
QHash<int, TarnwickMethodInfo::ParameterInfo> TarnwickMethodInfo::_cachedParameterInfos;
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
// "QVariant" maps to -2: pass the value as a QVariant.
const TypeNameEntry s_typeNames[] = {
    {"long", 32},
    {"qsizetype", 4},
    {"int", 2},
    {"Q_LLONG", 4},
    {"short", 33},
    {"Q_ULLONG", 5},
    {"char", 34},
    {"qlonglong", 4},
    {"signed long", 32},
    {"qulonglong", 5},
    {"signed int", 2},
    {"qint64", 4},
    {"signed short", 33},
    {"quint64", 5},
    {"signed char", 34},
    {"QVariantHash", 28},
    {"ulong", 35},
    {"QVariantMap", 8},
    {"unsigned long", 35},
    {"QVariantList", 9},
    {"uint", 3},
    {"QHash<QString,QVariant>", 28},
    {"unsigned int", 3},
    {"QMap<QString,QVariant>", 8},
    {"ushort", 36},
    {"QList<QVariant>", 9},
    {"unsigned short", 36},
    {"QStringList", 11},
    {"uchar", 37},
    {"QBitArray", 13},
    {"unsigned char", 37},
    {"QDate", 14},
    {"bool", 1},
    {"QTime", 15},
    {"float", 38},
    {"QDateTime", 16},
    {"double", 6},
    {"QUrl", 17},
    {"qreal", 6},
    {"QLocale", 18},
    {"QChar", 7},
    {"QRect", 19},
    {"QByteArray", 12},
    {"QRectF", 20},
    {"QString", 10},
    {"QSize", 21},
    {"", 43},
    {"QSizeF", 22},
    {"void", 43},
    {"QLine", 23},
    {"QtMsgType", 2},
    {"QLineF", 24},
    {"GLenum", 3},
    {"QPoint", 25},
    {"GLboolean", 37},
    {"QPointF", 26},
    {"GLbitfield", 3},
    {"QRegularExpression", 44},
    {"GLbyte", 34},
    {"QFont", 4096},
    {"GLubyte", 37},
    {"QPixmap", 4097},
    {"GLshort", 33},
    {"QBrush", 4098},
    {"GLushort", 36},
    {"QColor", 4099},
    {"GLint", 2},
    {"QCursor", 4106},
    {"GLuint", 3},
    {"QPalette", 4100},
    {"GLsizei", 3},
    {"QIcon", 4101},
    {"GLclampf", 38},
    {"QImage", 4102},
    {"GLfloat", 38},
    {"QRegion", 4104},
    {"GLclampd", 6},
    {"QBitmap", 4105},
    {"GLdouble", 6},
    {"QSizePolicy", 8192},
    {"GLvoid", 43},
    {"QKeySequence", 4107},
    {"qgl_GLintptr", 4},
    {"QPen", 4108},
    {"qgl_GLsizeiptr", 4},
    {"QTextLength", 4109},
    {"size_t", 5},
    {"QMatrix4x4", 4113},
    {"qintptr", 4},
    {"QTransform", 4112},
    {"qptrdiff", 4},
    {"QTextFormat", 4110},
    {"quintptr", 5},
    {"QVariant", -2},
    {"WId", 5},
};

}  // namespace

TarnwickMethodInfo::TarnwickMethodInfo(const QMetaMethod& method, TarnwickClassInfo* classInfo)
{
  const QList<QByteArray> names = method.parameterTypes();
  _parameterInfos.resize(names.size() + 1);
  fillParameterInfo(_parameterInfos[0], QByteArray(method.typeName()), classInfo);
  for (int i = 0; i < names.size(); i++) {
    fillParameterInfo(_parameterInfos[i + 1], names.at(i), classInfo);
  }
  setupAllowThreads();
}

TarnwickMethodInfo::TarnwickMethodInfo(const QByteArray& returnTypeName, const QList<QByteArray>& argumentTypeNames)
{
  _parameterInfos.resize(argumentTypeNames.size() + 1);
  fillParameterInfo(_parameterInfos[0], returnTypeName, nullptr);
  for (int i = 0; i < argumentTypeNames.size(); i++) {
    fillParameterInfo(_parameterInfos[i + 1], argumentTypeNames.at(i), nullptr);
  }
  setupAllowThreads();
}

void TarnwickMethodInfo::setupAllowThreads()
{
  // A method that takes or returns Python objects touches Python references in its
  // C++ code, so it must keep the interpreter lock.
  _allowThreads = true;
  for (const ParameterInfo& info : _parameterInfos) {
    if (info.plainTypeName == "TarnwickObjectPtr" || info.plainTypeName == "PyObject"
        || info.templateArgName == "TarnwickObjectPtr" || info.templateArgName == "PyObject") {
      _allowThreads = false;
      return;
    }
  }
}

void TarnwickMethodInfo::fillParameterInfo(ParameterInfo& info, const QByteArray& typeText, TarnwickClassInfo* classInfo)
{
  info.enumType = nullptr;
  info.templateArgName.clear();
  info.templateArgPointerDepth = 0;
  info.listContainer = false;
  info.givesOwnershipToCpp = false;
  info.givesOwnershipToPython = false;
  info.becomesOwnerOfCallee = false;
  info.refusesNull = false;
  info.keepsArgumentAlive = false;

  if (typeText.isEmpty()) {
    info.qtTypeId = QMetaType::Void;
    info.pointerDepth = 0;
    info.constQualified = false;
    info.byReference = false;
    info.plainTypeName.clear();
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
  info.byReference = false;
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
  if (info.qtTypeId == -1) {
    const int id = metaTypeIdByName(name);
    info.qtTypeId = id ? id : -1;
  }

  info.plainTypeName = name;
  info.listContainer = name.startsWith("QList<");

  if (name.contains('<')) {
    QByteArray argument = getInnerTemplateTypeName(name);
    if (argument.endsWith('*')) {
      argument.chop(1);
      info.templateArgPointerDepth = 1;
    }
    info.templateArgName = argument;
  }

  // Enums of wrapped classes are often unknown to Qt's registry; the few enums Qt counts
  // among its own types (QCborSimpleType) are enums all the same.
  const bool qtEnum = info.qtTypeId > 0 && (QMetaType(info.qtTypeId).flags() & QMetaType::IsEnumeration);
  // Enums the table above passes as int (QtMsgType) still take only their enum's values.
  const bool enumAsInt = info.qtTypeId == QMetaType::Int && name != "int";
  if (info.qtTypeId == -1 || info.qtTypeId >= QMetaType::User || qtEnum || enumAsInt) {
    info.enumType = TarnwickClassInfo::findEnumWrapper(name, classInfo, nullptr);
  }
}

int TarnwickMethodInfo::nameToType(const char* name)
{
  if (_parameterTypeDict.isEmpty()) {
    for (const TypeNameEntry& entry : s_typeNames) {
      _parameterTypeDict.insert(QByteArray(entry.name), entry.id);
    }
  }
  return _parameterTypeDict.value(QByteArray(name), -1);
}

const TarnwickMethodInfo* TarnwickMethodInfo::getCachedMethodInfo(const QMetaMethod& method, TarnwickClassInfo* classInfo)
{
  const QByteArray signature = method.methodSignature();
  const QByteArray key = QByteArray(method.typeName()) + " " + signature.mid(signature.indexOf('('));
  if (TarnwickMethodInfo* cached = _cachedSignatures.value(key)) {
    return cached;
  }
  auto* info = new TarnwickMethodInfo(method, classInfo);
  // Parsing may look up enum types and so run other lookups that filled this key.
  if (TarnwickMethodInfo* cached = _cachedSignatures.value(key)) {
    delete info;
    return cached;
  }
  _cachedSignatures.insert(key, info);
  return info;
}

const TarnwickMethodInfo* TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(int numberOfArguments, const char** arguments)
{
  QByteArray key;
  QList<QByteArray> argumentTypes;
  const QByteArray returnType = numberOfArguments > 0 ? QByteArray(arguments[0]) : QByteArray();
  key = returnType + "(";
  for (int i = 1; i < numberOfArguments; i++) {
    const QByteArray type(arguments[i]);
    if (i > 1) {
      key += ',';
    }
    key += type;
    argumentTypes << type;
  }
  key += ')';
  if (TarnwickMethodInfo* cached = _cachedSignatures.value(key)) {
    return cached;
  }
  auto* info = new TarnwickMethodInfo(returnType, argumentTypes);
  if (TarnwickMethodInfo* cached = _cachedSignatures.value(key)) {
    delete info;
    return cached;
  }
  _cachedSignatures.insert(key, info);
  return info;
}

QByteArray TarnwickMethodInfo::getInnerTemplateTypeName(const QByteArray& typeName)
{
  const int start = int(typeName.indexOf('<'));
  if (start <= 0) {
    return QByteArray();
  }
  const int end = int(typeName.lastIndexOf('>'));
  if (end <= 0) {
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

const TarnwickMethodInfo::ParameterInfo& TarnwickMethodInfo::getParameterInfoForMetaType(int metaTypeId)
{
  auto it = _cachedParameterInfos.find(metaTypeId);
  if (it == _cachedParameterInfos.end()) {
    ParameterInfo info;
    const QMetaType type(metaTypeId);
    fillParameterInfo(info, type.isValid() ? QByteArray(type.name()) : QByteArray(), nullptr);
    it = _cachedParameterInfos.insert(metaTypeId, info);
  }
  return it.value();
}

void TarnwickMethodInfo::cleanupCachedMethodInfos()
{
  qDeleteAll(_cachedSignatures);
  _cachedSignatures.clear();
  _cachedParameterInfos.clear();
}
