// Measures calls between Python and the bound Qt classes against a plain Python method call
// made in the same process, with thread support off and then on. The cases are the Python
// file call_cases.py, which peer_benchmark.py runs through PyQt6 as well.
//
//   tarnwick-call-benchmark [--iterations N] [--rounds N] [--json]
//
// Each case loops for about 20 ms per round, or N times with --iterations (a quick check);
// every case keeps its best of the rounds (9 by default); then the cases with Python threads.
// Before them all it measures the resident size of widgets and scene items made from Python;
// after them, with thread support on, the interpreter lock's bare hand-off (see lockHandOff),
// and last the hand-off of a call inside some cases' own work (IN_PLACE_HAND_OFFS).
// Prints nanoseconds per operation and the ratio to the Python method call for both modes, or
// with --json the nanoseconds as one JSON object (what peer_benchmark.py reads).
//
//   tarnwick-call-benchmark --hand-offs N
//
// only makes N hand-offs of each kind and exits, for callgrind to count their instructions
// (--toggle-collect='*lockHandOff*', then '*callbackHandOff*').
#include "Tarnwick.h"
#include "TarnwickFullset.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The case file beside the program when it was copied elsewhere, else in the sources it was
// built from.
QString caseFolder()
{
  const QString beside = QCoreApplication::applicationDirPath();
  if (QFileInfo(QDir(beside).filePath("call_cases.py")).isFile()) {
    return beside;
  }
  return QStringLiteral(TARNWICK_BENCHMARK_SOURCE_DIR);
}

const char* const kReport = R"PY(
import json
if AS_JSON:
    print(json.dumps({"cases": [[key, label] for key, label, _, _ in call_cases.cases_of("tarnwick")],
                      "thread_support_off": timings[False], "thread_support_on": timings[True],
                      "threads": threads, "memory": memory, "hand_off": hand_off}))
else:
    print(call_cases.table([("thread support off", timings[False]), ("thread support on", timings[True])]))
    print()
    print("Python threads (thread support on)")
    print(call_cases.thread_table(threads))
    print()
    print("Resident size per object")
    print(call_cases.memory_table(memory))
    print()
    print("The interpreter lock's hand-off (thread support on)")
    print(call_cases.hand_off_table(hand_off))
)PY";

// What thread support adds to every call into C++ and every call from C++ into Python, with
// nothing else around it: Python calls these three functions, which differ only by it.
// A call with the lock kept, the yardstick of the other two.
PyObject* lockKept(PyObject*, PyObject*)
{
  Py_RETURN_NONE;
}

// The lock released and taken back around nothing, as around a Qt call.
Q_NEVER_INLINE void lockHandOff()
{
  TarnwickThreadStateSaver saver;
}

PyObject* callLockHandOff(PyObject*, PyObject*)
{
  lockHandOff();
  Py_RETURN_NONE;
}

// The lock taken and given back by a callback on a thread that released it for a Qt call,
// as a virtual function overridden in Python does.
Q_NEVER_INLINE void callbackHandOff()
{
  TarnwickGILScope gil;
}

PyObject* callCallbackHandOff(PyObject*, PyObject*)
{
  TarnwickThreadStateSaver saver;
  callbackHandOff();
  Py_RETURN_NONE;
}

PyMethodDef kHandOffFunctions[] = {
  {"lock_kept", lockKept, METH_NOARGS, nullptr},
  {"lock_hand_off", callLockHandOff, METH_NOARGS, nullptr},
  {"callback_hand_off", callCallbackHandOff, METH_NOARGS, nullptr},
  {nullptr, nullptr, 0, nullptr},
};

// The hand-off functions as the module "tarnwick_hand_off" in the main module.
bool addHandOffFunctions(TarnwickObjectPtr& main)
{
  PyObject* module = PyModule_New("tarnwick_hand_off");
  const bool added = module && PyModule_AddFunctions(module, kHandOffFunctions) == 0 &&
                     PyModule_AddObjectRef(main.object(), "HAND_OFF", module) == 0;
  Py_XDECREF(module);
  if (!added) {
    PyErr_Print();
  }
  return added;
}

// Only the hand-offs, for callgrind.
void handOffsOnly(long count)
{
  Tarnwick::setEnableThreadSupport(true);
  for (long i = 0; i < count; i++) {
    lockHandOff();
  }
  TarnwickThreadStateSaver saver;
  for (long i = 0; i < count; i++) {
    callbackHandOff();
  }
}

int usage(const char* program)
{
  std::fprintf(stderr, "usage: %s [--iterations N] [--rounds N] [--json] | --hand-offs N\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv)
{
  int iterations = 0;
  int rounds = 9;
  bool asJson = false;
  long handOffs = 0;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--json") == 0) {
      asJson = true;
    } else if (std::strcmp(argv[i], "--iterations") == 0 && i + 1 < argc) {
      iterations = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--hand-offs") == 0 && i + 1 < argc) {
      handOffs = std::atol(argv[++i]);
    } else {
      return usage(argv[0]);
    }
  }
  if (iterations < 0 || rounds < 1 || handOffs < 0) {
    return usage(argv[0]);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  Tarnwick::init(0);
  Tarnwick_Fullset::init();
  Tarnwick* runtime = Tarnwick::self();
  if (handOffs) {
    handOffsOnly(handOffs);
    Tarnwick::cleanup();
    return 0;
  }
  runtime->addSysPath(caseFolder());
  TarnwickObjectPtr main = runtime->getMainModule();
  main.addVariable("ITERATIONS", iterations);
  main.addVariable("ROUNDS", rounds);
  main.addVariable("AS_JSON", asJson);
  // The resident size first: memory the timed cases free would be reused by its objects
  // without the process growing.
  main.evalScript("import call_cases\ntimings = {}\nmemory = call_cases.measure_memory('tarnwick', ITERATIONS)\n");
  // The same cases twice: the mode can only change between calls into Python.
  for (const bool threadSupport : {false, true}) {
    if (runtime->hadError()) {
      break;
    }
    Tarnwick::setEnableThreadSupport(threadSupport);
    main.addVariable("THREAD_SUPPORT", threadSupport);
    main.evalScript("timings[THREAD_SUPPORT] = call_cases.measure('tarnwick', ROUNDS, ITERATIONS)\n");
  }
  // Python on several threads needs thread support: the mode the loop ended with.
  if (!runtime->hadError()) {
    main.evalScript("threads = call_cases.measure_threads('tarnwick', ROUNDS, ITERATIONS)\n");
  }
  if (!runtime->hadError() && addHandOffFunctions(main)) {
    main.evalScript("hand_off = call_cases.measure_hand_off(HAND_OFF, ROUNDS, ITERATIONS)\n");
    // In place with thread support off: only the hand-off functions then give the lock up.
    Tarnwick::setEnableThreadSupport(false);
    main.evalScript("hand_off['in_place'] = call_cases.measure_hand_off_in_place(HAND_OFF, ROUNDS, ITERATIONS)\n");
  }
  if (!runtime->hadError()) {
    main.evalScript(kReport);
  }
  const bool failed = runtime->hadError();
  std::fflush(stdout);
  Tarnwick::cleanup();
  return failed ? 1 : 0;
}
