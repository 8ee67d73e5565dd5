// Start-up registration of container types. Each registration registers a C++ container
// type with Qt under a fixed name and enters a pair of converters under the resulting id;
// names of one C++ type (QList and QVector, qint32 and int, QPair and std::pair) give one id,
// so the registries end with one entry per distinct type. Aliases let signatures written with
// other type names resolve to a registered container. The order is fixed: a later alias with
// the same normalised text replaces an earlier one.
#include "TarnwickStartupConverters.h"

#include "TarnwickContainerConverters.h"
#include "TarnwickConversion.h"
#include "TarnwickKnownClassListConverters.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickStringViews.h"

#include <QBitmap>
#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QKeyCombination>
#include <QKeySequence>
#include <QLine>
#include <QLocale>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QRegularExpression>
#include <QSize>
#include <QSizePolicy>
#include <QTextFormat>
#include <QTextLength>
#include <QTime>
#include <QUrl>

#include <utility>
#include <vector>

namespace {

template <typename Container>
int registerContainer(const char* name, PythonToCppConverter* toCpp, CppToPythonConverter* toPython)
{
  const int id = qRegisterMetaType<Container>(name);
  TarnwickConv::_pythonToMetaTypeConverters.insert(id, toCpp);
  TarnwickConv::_metaTypeToPythonConverters.insert(id, toPython);
  return id;
}

void alias(const char* aliasName, const char* target)
{
  TarnwickMethodInfo::addParameterTypeAlias(aliasName, target);
}

// "QList<E>", "QVector<E>" and "std::vector<E>" for the element type name given.
template <typename E>
void registerValueListRow(const char* elementName)
{
  const QByteArray element(elementName);
  for (const char* prefix : {"QList<", "QVector<"}) {
    registerContainer<QList<E>>(QByteArray(prefix + element + ">").constData(),
                                TarnwickConvertPythonListToListOfValueType<QList<E>, E>,
                                TarnwickConvertListOfValueTypeToPythonList<QList<E>, E>);
  }
  registerContainer<std::vector<E>>(QByteArray("std::vector<" + element + ">").constData(),
                                    TarnwickConvertPythonListToListOfValueType<std::vector<E>, E>,
                                    TarnwickConvertListOfValueTypeToPythonList<std::vector<E>, E>);
}

template <typename A, typename B>
void registerPair(const char* name)
{
  registerContainer<std::pair<A, B>>(name, TarnwickConvertPythonToPair<A, B>, TarnwickConvertPairToPython<A, B>);
}

// A list of pairs, preceded by registering its pair type again (the registries are untouched
// by the repetition: the same functions go in under the same id).
template <typename A, typename B>
void registerListOfPair(const char* pairName, const char* listName)
{
  registerPair<A, B>(pairName);
  using List = QList<std::pair<A, B>>;
  registerContainer<List>(listName, TarnwickConvertPythonListToListOfPair<List, A, B>,
                          TarnwickConvertListOfPairToPythonList<List, A, B>);
}

template <typename Map, typename V>
void registerIntegerMap(const char* name)
{
  registerContainer<Map>(name, TarnwickConvertPythonToIntegerMap<Map, V>, TarnwickConvertIntegerMapToPython<Map, V>);
}

template <typename K, typename V>
void registerValueMap(const char* name)
{
  registerContainer<QMap<K, V>>(name, TarnwickConvertPythonToValueMap<QMap<K, V>, K, V>,
                                TarnwickConvertValueMapToPython<QMap<K, V>, K, V>);
}

// "QList<T>", "QVector<T>" (both the QList of T) and "std::vector<T>" for a class whose
// objects Python passes as wrappers.
template <typename T>
void registerKnownClassRow(const char* className)
{
  const QByteArray name(className);
  for (const char* prefix : {"QList<", "QVector<"}) {
    registerContainer<QList<T>>(QByteArray(prefix + name + ">").constData(),
                                TarnwickConvertPythonListToListOfKnownClass<QList<T>, T>,
                                TarnwickConvertListOfKnownClassToPythonList<QList<T>, T>);
  }
  registerContainer<std::vector<T>>(QByteArray("std::vector<" + name + ">").constData(),
                                    TarnwickConvertPythonListToListOfKnownClass<std::vector<T>, T>,
                                    TarnwickConvertListOfKnownClassToPythonList<std::vector<T>, T>);
}

}  // namespace

void TarnwickStartupConverters::registerObjectHandleTypes(int& objectPtrTypeId, int& safeObjectPtrTypeId)
{
  objectPtrTypeId = registerContainer<TarnwickObjectPtr>(
    "TarnwickObjectPtr", TarnwickConv::convertToTarnwickObjectPtr, TarnwickConv::convertFromTarnwickObjectPtr);
  safeObjectPtrTypeId =
    registerContainer<TarnwickSafeObjectPtr>("TarnwickSafeObjectPtr", TarnwickConv::convertToTarnwickSafeObjectPtr,
                                             TarnwickConv::convertFromTarnwickSafeObjectPtr);
  TarnwickConv::registerQtFormsOfHandles(safeObjectPtrTypeId);
}

void TarnwickStartupConverters::registerValueContainers()
{
  // Lists of QObject pointers use the list-of-pointer conversion: names only, no converters.
  alias("QObjectList", "QList<QObject*>");
  alias("QWidgetList", "QList<QWidget*>");
  qRegisterMetaType<QList<QObject*>>("QList<void*>");
  if (!QMetaType::fromName("QObjectList").isValid()) {
    // A type of that name that the host registered before start-up stays.
    qRegisterMetaType<QList<QObject*>>("QObjectList");
  }
  qRegisterMetaType<QList<QObject*>>("QList<QObject*>");

  qRegisterMetaType<quint64>("size_t");
  // Known to Qt only once used: registered by name so that QKeySequence's subscript result
  // and constructor arguments convert through the meta type (a copy held by Python).
  qRegisterMetaType<QKeyCombination>("QKeyCombination");
  TarnwickConv::registerStringViewTypes();
  registerContainer<QList<TarnwickObjectPtr>>("QList<TarnwickObjectPtr>",
                                              TarnwickConv::convertToQListOfTarnwickObjectPtr,
                                              TarnwickConv::convertFromQListOfTarnwickObjectPtr);

  registerValueListRow<int>("int");
  registerValueListRow<bool>("bool");
  registerValueListRow<float>("float");
  registerValueListRow<double>("double");
  registerValueListRow<qint32>("qint32");
  registerValueListRow<quint32>("quint32");
  registerValueListRow<qint64>("qint64");
  registerValueListRow<quint64>("quint64");
  // QLocale::Country is two bytes wide in Qt 6: its lists need 16-bit elements.
  registerValueListRow<quint16>("quint16");

  alias("QList<qreal>", "QList<double>");
  alias("QVector<qreal>", "QVector<double>");
  alias("QList<unsigned int>", "QList<quint32>");
  alias("QVector<unsigned int>", "QVector<quint32>");
  alias("QList<uint>", "QList<quint32>");
  alias("QVector<uint>", "QVector<quint32>");
  alias("QList<int>", "QList<qint32>");
  alias("QVector<int>", "QVector<qint32>");
  alias("QList<GLint>", "QList<qint32>");
  alias("QVector<GLint>", "QVector<qint32>");
  alias("QList<GLuint>", "QList<quint32>");
  alias("QVector<GLuint>", "QVector<quint32>");
  alias("QList<GLuint64>", "QList<quint64>");
  alias("QVector<GLuint64>", "QVector<quint64>");
  alias("QList<GLint64>", "QList<qint64>");
  alias("QVector<GLint64>", "QVector<qint64>");
  alias("QList<QLocale::Country>", "QList<quint16>");
  alias("QList<Qt::DayOfWeek>", "QList<int>");

  // An OpenGL context's extensions.
  registerContainer<QSet<QByteArray>>("QSet<QByteArray>",
                                      TarnwickConvertPythonToSetOfValueType<QSet<QByteArray>, QByteArray>,
                                      TarnwickConvertSetOfValueTypeToPython<QSet<QByteArray>, QByteArray>);

  registerPair<int, int>("QPair<int,int>");
  registerPair<float, float>("QPair<float,float>");
  registerPair<double, double>("QPair<double,double>");
  registerPair<QString, QString>("QPair<QString,QString>");
  registerPair<QByteArray, QByteArray>("QPair<QByteArray,QByteArray>");
  registerPair<double, QColor>("QPair<double,QColor>");
  registerPair<double, QPointF>("QPair<double,QPointF>");
  registerPair<double, QVariant>("QPair<double,QVariant>");
  registerPair<QString, QSizeF>("QPair<QString,QSizeF>");

  alias("QPair<qreal,qreal>", "QPair<double,double>");
  alias("QPair<qreal,QColor>", "QPair<double,QColor>");
  alias("QPair<qreal,QPointF>", "QPair<double,QPointF>");
  alias("QPair<qreal,QVariant>", "QPair<double,QVariant>");
  alias("QPair<QOpenGLTexture::Filter,QOpenGLTexture::Filter>", "QPair<int,int>");

  registerListOfPair<double, QVariant>("QPair<double,QVariant>", "QVector<QPair<double,QVariant>>");
  registerListOfPair<double, QColor>("QPair<double,QColor>", "QVector<QPair<double,QColor>>");
  alias("QVector<QPair<qreal,QVariant> >", "QVector<QPair<double,QVariant> >");
  alias("QVector<QPair<qreal,QColor> >", "QVector<QPair<double,QColor> >");
  registerListOfPair<QByteArray, QByteArray>("QPair<QByteArray,QByteArray>", "QList<QPair<QByteArray,QByteArray>>");
  registerListOfPair<QString, QString>("QPair<QString,QString>", "QList<QPair<QString,QString>>");
  registerListOfPair<QString, QSizeF>("QPair<QString,QSizeF>", "QList<QPair<QString,QSizeF>>");
  registerListOfPair<double, QPointF>("QPair<double,QPointF>", "QList<QPair<double,QPointF>>");
  registerListOfPair<double, double>("QPair<double,double>", "QList<QPair<double,double>>");
  alias("QList<QPair<qreal,QPointF> >", "QList<QPair<double,QPointF> >");
  alias("QList<QPair<qreal,qreal> >", "QList<QPair<double,double> >");

  registerIntegerMap<QMap<int, QByteArray>, QByteArray>("QMap<int, QByteArray>");
  registerIntegerMap<QMap<int, QVariant>, QVariant>("QMap<int, QVariant>");
  registerIntegerMap<QMap<int, QString>, QString>("QMap<int, QString>");
  registerIntegerMap<QHash<int, QByteArray>, QByteArray>("QHash<int, QByteArray>");
  registerIntegerMap<QHash<int, QVariant>, QVariant>("QHash<int, QVariant>");
  registerIntegerMap<QHash<int, QString>, QString>("QHash<int, QString>");
  alias("QHash<QNetworkRequest::Attribute,QVariant>", "QHash<int,QVariant>");
  // A calendar's formats of every date it has one for; a TLS backend's settings; a web request's
  // headers.
  registerValueMap<QDate, QTextCharFormat>("QMap<QDate,QTextCharFormat>");
  registerValueMap<QByteArray, QVariant>("QMap<QByteArray,QVariant>");
  registerValueMap<QByteArray, QByteArray>("QMap<QByteArray,QByteArray>");
}

void TarnwickStartupConverters::registerKnownClassLists()
{
  // Qt's own list of byte arrays (QByteArrayList) among them. QByteArray is no wrapped class:
  // each element is what a byte-array argument takes, and a result's elements are wrapped copies
  // made through its meta type, as a single QByteArray result is.
  registerValueListRow<QByteArray>("QByteArray");
  registerKnownClassRow<QDate>("QDate");
  registerKnownClassRow<QTime>("QTime");
  registerKnownClassRow<QDateTime>("QDateTime");
  registerKnownClassRow<QUrl>("QUrl");
  registerKnownClassRow<QLocale>("QLocale");
  registerKnownClassRow<QRect>("QRect");
  registerKnownClassRow<QRectF>("QRectF");
  registerKnownClassRow<QSize>("QSize");
  registerKnownClassRow<QSizeF>("QSizeF");
  registerKnownClassRow<QLine>("QLine");
  registerKnownClassRow<QLineF>("QLineF");
  registerKnownClassRow<QPoint>("QPoint");
  registerKnownClassRow<QPointF>("QPointF");
  registerKnownClassRow<QRegularExpression>("QRegularExpression");
  registerKnownClassRow<QFont>("QFont");
  registerKnownClassRow<QPixmap>("QPixmap");
  registerKnownClassRow<QBrush>("QBrush");
  registerKnownClassRow<QColor>("QColor");
  registerKnownClassRow<QPalette>("QPalette");
  registerKnownClassRow<QIcon>("QIcon");
  registerKnownClassRow<QImage>("QImage");
  registerKnownClassRow<QPolygon>("QPolygon");
  registerKnownClassRow<QRegion>("QRegion");
  registerKnownClassRow<QBitmap>("QBitmap");
  registerKnownClassRow<QCursor>("QCursor");
  registerKnownClassRow<QSizePolicy>("QSizePolicy");
  registerKnownClassRow<QKeySequence>("QKeySequence");
  registerKnownClassRow<QPen>("QPen");
  registerKnownClassRow<QTextLength>("QTextLength");
  registerKnownClassRow<QTextFormat>("QTextFormat");
}
