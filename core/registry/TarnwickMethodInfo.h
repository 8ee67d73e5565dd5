#pragma once
// Parsed C++ signatures: the type of every argument and of the return value of a call
// between Python and C++, shared per signature text in a process-wide cache.
#include "TarnwickClassRegistry.h"
#include "TarnwickExport.h"
#include "TarnwickTypeIds.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaMethod>

class TarnwickClassInfo;

class TARNWICK_EXPORT TarnwickMethodInfo
{
public:
  //! The description of one type in a signature.
  struct ParameterInfo
  {
    //! What the type is to conversion, decided when the description is made, so that no
    //! conversion tells the types apart by their names.
    enum Kind : quint8
    {
      VoidKind,
      ValueKind,          //!< a type Qt has an id for: a built-in value, a container, a value class
      EnumKind,           //!< an enum of a wrapped class (enumType)
      ClassKind,          //!< a class Qt has no value id for: found by its record (wrappedClass())
      PointerListKind,    //!< a QList of pointers to objects of a class (elementClass())
      PythonObjectKind,   //!< PyObject: the Python object itself
      ObjectPtrKind,      //!< TarnwickObjectPtr or TarnwickSafeObjectPtr: a reference to a Python object
    };

    //! The record of the class plainTypeName names, else null. Looked up by name on the first
    //! conversion that needs it and kept until the registry's records change (a class
    //! registered later is found then), so that conversions compare records, not names.
    TarnwickClassInfo* wrappedClass() const
    {
      return _classGeneration == currentRecordsGeneration() ? _class : resolveClass(false);
    }
    //! The record of the class templateArgName names (the elements of a list of pointers).
    TarnwickClassInfo* elementClass() const
    {
      return _elementGeneration == currentRecordsGeneration() ? _elementClass : resolveClass(true);
    }

    QByteArray plainTypeName;          //!< without ownership holder, "const ", "*" and "&", aliases applied
    QByteArray templateArgName;        //!< text between the first "<" and the last ">", one "*" removed
    PyObject* enumType = nullptr;      //!< the Python enum type for an enum of a wrapped class (borrowed)
    int qtTypeId = TarnwickTypeId::Unknown;  //!< Qt meta type id, or TarnwickTypeId::Unknown / VariantParameter
    quint8 pointerDepth = 0;           //!< number of trailing "*"
    quint8 templateArgPointerDepth = 0;  //!< 1 when the template argument ended with "*"
    bool constQualified = false;       //!< the text began with "const "
    bool byReference = false;          //!< the text ended with "&"
    bool listContainer = false;        //!< plainTypeName begins with "QList<"
    bool givesOwnershipToCpp = false;     //!< written as TarnwickPassOwnershipToCPP<T*>
    bool givesOwnershipToPython = false;  //!< written as TarnwickPassOwnershipToPython<T*>
    bool becomesOwnerOfCallee = false;    //!< written as TarnwickNewOwnerOfThis<T*>
    bool refusesNull = false;             //!< written as TarnwickNotNull<T*>
    bool keepsArgumentAlive = false;      //!< written as TarnwickKeepAlive<T> (a result: it keeps the callee)
    bool keepsArgumentWhileSet = false;   //!< written as TarnwickKeepWhileSet<T>
    bool keptUnwatched = false;           //!< written as TarnwickUnwatched<T> (a kept argument or a part)
    bool releasesKeptArgument = false;    //!< written as TarnwickReleaseKept<T>
    bool pointsIntoCallee = false;        //!< written as TarnwickPartOfThis<T*> (a result)
    bool convertsStrictly = false;        //!< written as TarnwickStrict<T>
    bool needsCallee = false;             //!< written as TarnwickNeedsThis<T> (a result)
    bool neededByCallee = false;          //!< written as TarnwickNeededByThis<T>
    bool paintsOnArgument = false;        //!< written as TarnwickPaintsOn<T> (a painter's device)
    bool waitsForOtherThreads = false;    //!< written as TarnwickWaitsForThreads<T>
    //! The type or its template argument is PyObject or TarnwickObjectPtr: the C++ side
    //! holds or hands over Python references, so the call keeps the interpreter lock.
    bool holdsPythonReferences = false;
    //! A list of PyObject*: its elements are the Python objects themselves.
    bool pythonObjectElements = false;
    Kind kind = VoidKind;

  private:
    friend class TarnwickMethodInfo;
    TarnwickClassInfo* resolveClass(bool element) const;
    // Lookups kept for a conversion that reads a shared description (always with the
    // interpreter lock held); a generation of 0 was never looked up.
    mutable TarnwickClassInfo* _class = nullptr;
    mutable TarnwickClassInfo* _elementClass = nullptr;
    mutable quint32 _classGeneration = 0;
    mutable quint32 _elementGeneration = 0;
  };

  TarnwickMethodInfo() = default;
  //! Parses a meta method's return and parameter types; classInfo scopes enum types.
  TarnwickMethodInfo(const QMetaMethod& method, TarnwickClassInfo* classInfo);
  //! Parses written type texts (an empty return type text means void).
  TarnwickMethodInfo(const QByteArray& returnTypeName, const QList<QByteArray>& argumentTypeNames,
                     TarnwickClassInfo* classInfo = nullptr);

  //! Entry 0 is the return type, entries 1..n the parameters.
  const QList<ParameterInfo>& parameterInfos() const { return _parameterInfos; }
  int parameterCount() const { return int(_parameterInfos.size()); }
  //! Whether the call may run with the interpreter lock released.
  bool allowThreads() const { return _allowThreads; }

  static quint32 currentRecordsGeneration() { return TarnwickClassRegistry::recordsGeneration(); }

  static void fillParameterInfo(ParameterInfo& info, const QByteArray& typeText,
                                TarnwickClassInfo* classInfo = nullptr);
  //! The id of a plain type name from the built-in table, TarnwickTypeId::Unknown when it is not listed.
  static int nameToType(const char* name);

  static const TarnwickMethodInfo* getCachedMethodInfo(const QMetaMethod& method, TarnwickClassInfo* classInfo);
  //! arguments[0] is the return type text, the next numberOfArguments - 1 the parameter texts.
  static const TarnwickMethodInfo* getCachedMethodInfoFromArgumentList(int numberOfArguments, const char** arguments);

  static QByteArray getInnerTemplateTypeName(const QByteArray& typeName);
  static int getInnerTemplateMetaType(const QByteArray& typeName);
  static QByteArray getInnerListTypeName(const QByteArray& typeName);

  //! Makes a parameter or return type spelled alias convert as one spelled name (a typedef of
  //! the host's: "Celsius" as "double"). Call it before the slots using it are first called.
  //! Lock: any (it touches no Python object); not while another thread calls slots. Failure: none.
  static void addParameterTypeAlias(const QByteArray& alias, const QByteArray& name);
  static const ParameterInfo& getParameterInfoForMetaType(int metaTypeId);

  //! Deletes every cached method info and parameter description (at shutdown).
  static void cleanupCachedMethodInfos();

  //! Decides allowThreads(); a constructor's signature (its result the object made, as the slot
  //! info knows) is decided again as one at its first call.
  void setupAllowThreads(bool constructor = false);

protected:
  //! The cached info of the signature key, parsed from these type texts when there is none.
  static const TarnwickMethodInfo* cachedMethodInfo(const QByteArray& key, const QByteArray& returnType,
                                                    const QList<QByteArray>& argumentTypes,
                                                    TarnwickClassInfo* classInfo);

  QList<ParameterInfo> _parameterInfos;
  bool _allowThreads = true;

  static QHash<QByteArray, TarnwickMethodInfo*> _cachedSignatures;
  static QHash<QByteArray, QByteArray> _parameterNameAliases;
  static QHash<QByteArray, int> _parameterTypeDict;
};
