#pragma once
// Conversion of values between Python objects and Qt / C++ values.
//
// TarnwickConv is a class of static functions and static data only, defined in
// TarnwickConversion.cpp; the lenient pass's colours, pens, brushes and cursors have a place
// of their own, TarnwickLenientGuiConversions.cpp.
// The built-in types convert through one table by meta type id (TarnwickBuiltinConversions.h).
#include "TarnwickExport.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickTypeIds.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

//! Fills target, an already constructed value of type metaTypeId, from source; true on success.
class TarnwickArgumentFrame;
class TarnwickClassInfo;
struct TarnwickInstanceWrapper;

typedef bool PythonToCppConverter(PyObject* source, void* target, int metaTypeId, bool strict);
//! A new reference to the Python form of the value of type metaTypeId at source, or null.
typedef PyObject* CppToPythonConverter(const void* source, int metaTypeId);
//! Host hook for Python sequences that are neither list nor tuple; assigns result or leaves it
//! invalid. A sequence it leaves is converted to a requested QVariantList item by item, and
//! a guessed QVariant holds it as the Python object.
typedef void SequenceToVariantListHook(QVariant* result, PyObject* sequence);

class TARNWICK_EXPORT TarnwickConv
{
public:
  // ------------------------------------------------------------ converter registries
  //! Python -> C++ converters by QMetaType id. Read only for ids of 65536 and above and for 49
  //! (see usesConverterRegistry); a new registration under the same id replaces the old one.
  //! A host enters the converters of its own meta types here after Tarnwick::init, before
  //! scripts run (not while another thread converts values). The converters are called with
  //! the interpreter lock held and report failure by their result (false, null), a Python
  //! error set or not.
  static QHash<int, PythonToCppConverter*> _pythonToMetaTypeConverters;
  //! C++ -> Python converters by QMetaType id, under the same rule.
  static QHash<int, CppToPythonConverter*> _metaTypeToPythonConverters;
  //! Optional host hook, tried for sequences that are neither list nor tuple.
  static SequenceToVariantListHook* _pythonSequenceToQVariantListCB;

  //! True for the ids whose values go through the converter registries: user-registered types
  //! (65536 and above) and QByteArrayList (49). Built-in ids never do, whatever the hashes hold.
  static bool usesConverterRegistry(int typeId)
  {
    return typeId >= TarnwickTypeId::FirstUser || typeId == QMetaType::QByteArrayList;
  }

  // ------------------------------------------------------------ Python value readers
  // Each reader sets ok on every path and never raises. strict accepts only the Python type
  // that matches exactly; lenient also converts related types. The number readers leave no
  // Python error set.
  static QString PyObjGetString(PyObject* object, bool strict, bool& ok);
  static int PyObjGetInt(PyObject* object, bool strict, bool& ok);
  static qint64 PyObjGetLongLong(PyObject* object, bool strict, bool& ok);
  static quint64 PyObjGetULongLong(PyObject* object, bool strict, bool& ok);
  static bool PyObjGetBool(PyObject* object, bool strict, bool& ok);
  static double PyObjGetDouble(PyObject* object, bool strict, bool& ok);
  //! The bytes of a bytes-like object (one with the buffer protocol: bytes, bytearray,
  //! memoryview, array.array) or a wrapped QByteArray, in either pass.
  static QByteArray PyObjGetBytes(PyObject* object, bool strict, bool& ok);
  //! What every byte-array parameter, property, key and element takes: the bytes above, and in
  //! the lenient pass a str's UTF-8 form and None as the empty byte array. Nothing else, never
  //! an object's text.
  static QByteArray PyObjGetBytesAllowString(PyObject* object, bool strict, bool& ok);
  //! What a `const char*` text takes, in either pass: the bytes above or a str's UTF-8 form.
  //! Nothing else, never an object's text (None is the caller's to decide).
  static QByteArray PyObjGetCharText(PyObject* object, bool& ok);
  //! PyObjGetCharText as a converter of PyArg_ParseTuple's "O&" (into a QByteArray): TypeError
  //! for any other object, ValueError for a text holding a zero byte, which C would cut short.
  static int charTextArgument(PyObject* object, void* text);
  //! charTextArgument that also takes None, as the null text (a null QByteArray): for a name
  //! Qt tests for null and answers as one nothing has.
  static int charTextOrNoneArgument(PyObject* object, void* text);
  static QStringList PyObjToStringList(PyObject* object, bool strict, bool& ok);
  //! Item `index` of a sequence read up to its reported size (new reference). A sequence that
  //! raises IndexError there ends early, as iteration takes it: null, no error set and `ended`
  //! true. Any other error stays set (null, `ended` false). The size is only a claim: readers
  //! stop at the end and reserve no more than a few items up front.
  static PyObject* sequenceItem(PyObject* sequence, Py_ssize_t index, bool& ended);
  //! The room to reserve for a sequence that claims `count` items.
  static qsizetype reservedItems(Py_ssize_t count) { return qsizetype(qMin<Py_ssize_t>(count, 1024)); }

  //! The text of repr(object); empty when repr() raises.
  static QString PyObjGetRepresentation(PyObject* object);
  //! The C++ type name for a Python type given in a Signal, Slot or Property declaration.
  static QByteArray getCPPTypeName(PyObject* typeSpecification);
  //! True exactly for str itself, not for a subclass.
  static bool isStringType(PyTypeObject* type);

  // ------------------------------------------------------------ C++ -> Python (new references)
  //! The content of a QVariant; an invalid QVariant gives None.
  static PyObject* QVariantToPyObject(const QVariant& v);
  //! A value known only by its QMetaType id; value points to a value of that type.
  static PyObject* convertQtValueToPythonInternal(int typeId, const void* value);

  static PyObject* QStringToPyObject(const QString& str);
  static PyObject* QStringListToPyObject(const QStringList& list);
  static PyObject* QStringListToPyList(const QStringList& list);
  static PyObject* QVariantListToPyObject(const QVariantList& list);
  static PyObject* GetPyBool(bool value);

  // ------------------------------------------------------------ parameters and wrapped objects
  // Python -> C++
  //! The address of the converted value for a parameter (for a pointer parameter, of a slot
  //! holding the pointer); null when the object does not convert. Temporaries live in frame
  //! (or in storage, a constructed value of the parameter's type, when given).
  static void* ConvertPythonToQt(const TarnwickMethodInfo::ParameterInfo& parameter, PyObject* object, bool strict,
                                 TarnwickClassInfo* classInfo, void* storage, TarnwickArgumentFrame* frame)
  {
    // The commonest argument of all, a small exact int for an int with storage of its own,
    // is written here; a small int always fits an int.
    if (storage && parameter.qtTypeId == QMetaType::Int && parameter.pointerDepth == 0 && !parameter.enumType &&
        PyLong_CheckExact(object) && PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(object))) {
      *static_cast<qint32*>(storage) = qint32(PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(object)));
      return storage;
    }
    return convertAnyPythonToQt(parameter, object, strict, classInfo, storage, frame);
  }
  //! ConvertPythonToQt for every parameter and argument.
  static void* convertAnyPythonToQt(const TarnwickMethodInfo::ParameterInfo& parameter, PyObject* object,
                                    bool strict, TarnwickClassInfo* classInfo, void* storage,
                                    TarnwickArgumentFrame* frame);
  //! What the strict conversion of an argument to a parameter will do, told from the
  //! argument's Python type alone, without converting: overload resolution passes over an
  //! overload that some argument certainly does not fit before converting any of its arguments.
  enum class StrictPreview : quint8
  {
    Unsure,    //!< only the conversion tells (it may also raise)
    Refused,   //!< the conversion fails without raising
    Harmless,  //!< the conversion raises nothing, whether it succeeds or not
  };
  static StrictPreview previewStrictConversion(const TarnwickMethodInfo::ParameterInfo& parameter,
                                               PyObject* object)
  {
    // The first rules of ConvertPythonToQt, told here for the commonest argument of an
    // overload's previews: a range check, never an error.
    if (parameter.pointerDepth == 0 && !parameter.enumType &&
        ((parameter.qtTypeId == QMetaType::Int && PyLong_CheckExact(object)) ||
         (parameter.qtTypeId == QMetaType::Double && PyFloat_CheckExact(object)))) {
      return StrictPreview::Harmless;
    }
    return previewAnyStrictConversion(parameter, object);
  }
  //! previewStrictConversion for every parameter and argument.
  static StrictPreview previewAnyStrictConversion(const TarnwickMethodInfo::ParameterInfo& parameter,
                                                  PyObject* object);
  //! Whether a wrapper passed for a parameter of this type is taken by its class (cast to the
  //! parameter's class or refused), rather than converted as a value of its own.
  static bool takesWrapperByClass(int typeId);
  //! The automatic constructions of the lenient pass (QColor, QPen, QBrush, QCursor;
  //! TarnwickLenientGuiConversions.cpp).
  static void* handlePythonToQtAutoConversion(int typeId, PyObject* object, void* storage,
                                              TarnwickArgumentFrame* frame);
  //! The wrapper's object as a pointer to an object of the class `target`; ok tells whether the
  //! class fits (never for a null target). A gone object of a class that fits gives null; one
  //! never given an object fits no class and, in a call from Python, raises ValueError.
  static void* castWrapperTo(TarnwickInstanceWrapper* wrapper, const TarnwickClassInfo* target, bool& ok);
  //! castWrapperTo for a class named by a text looked up once per call (a meta type's name).
  static void* castWrapperTo(TarnwickInstanceWrapper* wrapper, const QByteArray& className, bool& ok);
  //! Appends the objects of a sequence of wrappers of the parameter's element class.
  static bool ConvertPythonListToQListOfPointerType(PyObject* object, QList<void*>* list,
                                                    const TarnwickMethodInfo::ParameterInfo& parameter, bool strict);
  // C++ -> Python
  //! The Python object for the value described by parameter (value points to it, or for a
  //! pointer to a variable holding the pointer); a new reference.
  static PyObject* ConvertQtValueToPython(const TarnwickMethodInfo::ParameterInfo& parameter, const void* value);
  //! A copy of the value made by its meta type, wrapped and owned by Python.
  static PyObject* createCopyFromMetaType(int typeId, const void* value);
  //! A Python wrapper owning a copy of the value at ptr, an object of the registered class
  //! (made by its meta type or its copy constructor); null, with a message on standard error,
  //! when no copy can be made.
  static PyObject* copyOfClassValue(TarnwickClassInfo* info, void* ptr);
  //! Whether ConvertQtValueToPython makes a wrapped copy of a result of this type: the call
  //! can then make the result on the heap (QMetaType::create) and hand it to wrapOwnedValue
  //! instead of copying it.
  static bool isAdoptableReturnType(const TarnwickMethodInfo::ParameterInfo& returnType);
  //! The wrapper that owns copy, a value of the meta type typeId made on the heap; when no
  //! wrapper takes it, copy is destroyed.
  static PyObject* wrapOwnedValue(int typeId, void* copy);
  static PyObject* ConvertQListOfPointerTypeToPythonList(QList<void*>* list,
                                                         const TarnwickMethodInfo::ParameterInfo& parameter);
  //! Storage in the frame for a slot's return value, or null when none can be made.
  static void* CreateQtReturnValue(const TarnwickMethodInfo::ParameterInfo& returnType, TarnwickArgumentFrame* frame);
  //! The text str() and repr() show for a wrapped value of a Qt meta type.
  static QString CPPObjectToString(int typeId, const void* value);

  // ------------------------------------------------------------ Python -> QVariant
  //! The QVariant of the requested QMetaType id, or invalid; TarnwickTypeId::Unknown or
  //! QMetaType::QVariant guesses the type from the object.
  //! A guess keeps what the value was: a value without a Qt type that holds it as it is (a dict
  //! with a key other than a text, an int beyond 64 bits, a sequence other than a list or tuple
  //! that the host's hook does not take, any other object) is a TarnwickSafeObjectPtr to it.
  //! A conversion that fails because of the value itself raises and returns invalid: a container
  //! that contains itself (RecursionError) and an object whose __init__ never called its base
  //! class's (ValueError); a call from Python must then stop (see conversionErrorStopsCall).
  static QVariant PyObjToQVariant(PyObject* val, int type = TarnwickTypeId::Unknown);
  //! The QVariant C++ keeps of a value Python hands over as a QVariant (a QVariant parameter,
  //! result or signal argument, an item of a list or map of QVariants, a dynamic property):
  //! the guessed QVariant, each QObject in it (also in its lists and maps) held as a
  //! TarnwickVariantObject, which tells once the object is gone. QVariantToPyObject reads it as
  //! the object's wrapper while the object lives and as None after it, whatever object took its
  //! memory since; C++ reads it as a QObject pointer (value<QObject*>() is null once the object
  //! is gone). Raises and returns invalid as PyObjToQVariant does.
  static QVariant PyObjToGuardedVariant(PyObject* object);
  //! Replaces each QObject pointer in the value, also in its lists and maps, by a guard of it,
  //! as PyObjToGuardedVariant does; other values stay as they are.
  static void guardObjectsIn(QVariant& value);
  //! Whether a Python error is pending that a conversion raises to stop the call (see
  //! PyObjToQVariant), rather than one that only tells that the object does not fit the
  //! parameter and the next overload may take it.
  static bool conversionErrorStopsCall();

  //! The QVariantList of a Python sequence (the host hook first for one that is neither list
  //! nor tuple); invalid when the object is no sequence, a text or bytes-like value, or the
  //! conversion was aborted.
  static QVariant sequenceToVariantList(PyObject* object);
  //! Sets result to a Map (QVariantMap or QVariantHash) read from a Python mapping; leaves it
  //! unchanged when the object is not a readable mapping.
  template <typename Map>
  static void pythonToMapVariant(PyObject* object, QVariant& result);
  //! A new dict with the entries of a QVariantMap or QVariantHash.
  template <typename Map>
  static PyObject* mapToPython(const Map& map);

  // ------------------------------------------------------------ object handles
  static bool convertToTarnwickObjectPtr(PyObject* source, void* target, int typeId, bool strict);
  static bool convertToTarnwickSafeObjectPtr(PyObject* source, void* target, int typeId, bool strict);
  static PyObject* convertFromTarnwickObjectPtr(const void* source, int typeId);
  static PyObject* convertFromTarnwickSafeObjectPtr(const void* source, int typeId);
  //! The Qt form of a safe handle's value, for where the handle itself is of no use: its
  //! stream (TarnwickObjectPtr.h) and the converters to QVariantMap and QVariantList that
  //! toMap() and toList() use. Once per start-up, with the handle's meta type id.
  static void registerQtFormsOfHandles(int safeObjectPtrTypeId);
  //! Any Python sequence into a QList<TarnwickObjectPtr>, one handle per item.
  static bool convertToQListOfTarnwickObjectPtr(PyObject* source, void* target, int typeId, bool strict);
  //! A tuple of the objects a QList<TarnwickObjectPtr> holds (None for an empty handle).
  static PyObject* convertFromQListOfTarnwickObjectPtr(const void* source, int typeId);

  // ------------------------------------------------------------ string views
  //! QMetaType ids of QStringView, QAnyStringView and QByteArrayView; 0 before start-up.
  static int stringViewTypeId;
  static int anyStringViewTypeId;
  static int byteArrayViewTypeId;
  //! Registers the three view meta types and their C++ -> Python converters.
  static void registerStringViewTypes();
  static PyObject* convertFromStringView(const void* source, int typeId);
  static PyObject* convertFromAnyStringView(const void* source, int typeId);
  //! A wrapped QByteArray copy of the viewed bytes, not a bytes object.
  static PyObject* convertFromByteArrayView(const void* source, int typeId);

private:
  TarnwickConv() = delete;

  static QVariant guessVariant(PyObject* object);
  static QVariant variantOfRequestedType(PyObject* object, int type);
  static QVariant wrapperToVariant(TarnwickInstanceWrapper* wrapper);
  static QVariant wrapperToVariantOfType(TarnwickInstanceWrapper* wrapper, int type);
  //! The id of the list type that holds object pointers of any class.
  static int pointerListTypeId();
};

extern template void TarnwickConv::pythonToMapVariant<QVariantMap>(PyObject*, QVariant&);
extern template void TarnwickConv::pythonToMapVariant<QVariantHash>(PyObject*, QVariant&);
extern template PyObject* TarnwickConv::mapToPython<QVariantMap>(const QVariantMap&);
extern template PyObject* TarnwickConv::mapToPython<QVariantHash>(const QVariantHash&);
