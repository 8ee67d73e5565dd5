// Measures the call path from Python into wrapped C++ objects against a plain Python
// method call made in the same process: a slot returning a QString, a slot with one int
// argument, a Qt property read, a value-class constructor and an attribute that misses.
// Prints nanoseconds per operation and the ratio to the Python method call.
//
//   tarnwick-call-benchmark [iterations [case number]]
#include "Tarnwick.h"
#include "TestFixtures.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Each case runs its statement in a loop of the given length inside one Python function,
// so that the loop's own cost is the same for every case.
const char* const kScript = R"PY(
import time
from Tarnwick.TestFixtures import TestFixtureCallee, TestFixturePoint

class PythonObject:
    def method(self):
        return "text"

callee = TestFixtureCallee()
plain = PythonObject()

def compile_case(statement, setup_names):
    source = "def run(n):\n" + "".join("    %s = _g['%s']\n" % (name, name) for name in setup_names)
    source += "    for _ in range(n):\n        %s\n" % statement
    namespace = {"_g": globals()}
    exec(source, namespace)
    return namespace["run"]

# The cases take turns, round after round, and each keeps its best round: a busy machine
# slows all of them alike instead of one case in particular.
def measure_all(runs, iterations, rounds=9):
    best = [None] * len(runs)
    for _ in range(rounds):
        for i, run in enumerate(runs):
            start = time.perf_counter_ns()
            run(iterations)
            elapsed = (time.perf_counter_ns() - start) / iterations
            best[i] = elapsed if best[i] is None else min(best[i], elapsed)
    return best

def missing_attribute():
    try:
        callee.doesNotExist
    except AttributeError:
        pass

cases = [
    ("Python method call (reference)", "plain.method()", ["plain"]),
    ("slot returning QString", "callee.text()", ["callee"]),
    ("slot with one int argument", "callee.addOne(1)", ["callee"]),
    ("Qt property read", "callee.count", ["callee"]),
    ("value-class constructor", "TestFixturePoint(1, 2)", ["TestFixturePoint"]),
    ("attribute that misses", "missing_attribute()", ["missing_attribute"]),
]

if ONLY_CASE >= 0:
    cases = [cases[0], cases[ONLY_CASE]]
timings = measure_all([compile_case(statement, names) for _, statement, names in cases], ITERATIONS)
results = [(case[0], ns) for case, ns in zip(cases, timings)]
reference = results[0][1]
print("%-34s %10s %8s" % ("case", "ns/op", "ratio"))
for name, ns in results:
    print("%-34s %10.1f %8.2f" % (name, ns, ns / reference))
)PY";

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 200000;
  Tarnwick::init(0);
  registerTestFixtures();
  TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
  main.addVariable("ITERATIONS", iterations);
  main.addVariable("ONLY_CASE", argc > 2 ? std::atoi(argv[2]) : -1);
  main.evalScript(kScript);
  const bool failed = Tarnwick::self()->hadError();
  Tarnwick::cleanup();
  return failed ? 1 : 0;
}
