#!/usr/bin/python3
"""Compares the call benchmark and start-up with PyQt6, run with the Python PyQt6 is installed
for (Debian's /usr/bin/python3):

    benchmarks/peer_benchmark.py [--benchmark build/bin/tarnwick-call-benchmark] [--rounds 5] [--cpu 1]

Runs tarnwick-call-benchmark and the same cases (call_cases.py) through PyQt6 in turns, round
after round, each process pinned to one core, and prints per case the median over the rounds
of Tarnwick's ratio (thread support off and on), PyQt6's ratio and the ratio of the two: below
1.0 Tarnwick is the faster. Then the start-up of an empty script under tarnwick-run (with and
without TARNWICK_DISABLE_ASYNCIO) against PyQt6's import of QtCore, QtGui and QtWidgets plus a
QApplication, and against its import of every module Tarnwick registers, each with and without
the asyncio import, and the same Python that tarnwick-run embeds running `pass` and `import
asyncio` (what asyncio costs the interpreter alone): median wall and processor times and peak
resident size. Between the two, the responsiveness cases
(call_cases.THREAD_CASES): a sort on the main thread beside a Python thread, and a pool of
Python runnables, both systems pinned alike (--cpu takes a list of cores, "1,2"); and the
resident size of a Python widget and of a Python scene item (call_cases.MEMORY_CASES).

--smoke only runs tarnwick-call-benchmark a few loop passes and checks that it reports every
case in both modes (no PyQt6 needed, no timing checked).
"""
import argparse
import atexit
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import call_cases  # noqa: E402

MODES = ("thread_support_off", "thread_support_on")
PYQT6_STARTUP = "from PyQt6 import QtCore, QtGui, QtWidgets; app = QtWidgets.QApplication([])"
# PyQt6's modules holding the classes of every module tarnwick-run registers (QtUiTools has no
# PyQt6 module; its loader is a single class).
PYQT6_EVERY_MODULE = ("from PyQt6 import QtCore, QtGui, QtWidgets, QtNetwork, QtXml, QtSvg, QtSvgWidgets, QtSql, "
                      "QtMultimedia, QtMultimediaWidgets, QtQml, QtQuick, QtQuickWidgets, QtOpenGL, "
                      "QtOpenGLWidgets, QtPrintSupport; app = QtWidgets.QApplication([])")


# Qt warns on every start when the session has no runtime folder: one private folder serves
# every process of a run, so the tables stay readable.
RUNTIME_DIR = os.environ.get("XDG_RUNTIME_DIR")
if not RUNTIME_DIR:
    RUNTIME_DIR = tempfile.mkdtemp(prefix="tarnwick-bench-")
    atexit.register(shutil.rmtree, RUNTIME_DIR, True)


def offscreen_env(**extra):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=RUNTIME_DIR)
    env.pop("TARNWICK_DISABLE_ASYNCIO", None)
    env.update(extra)
    return env


def run_json(command):
    done = subprocess.run(command, env=offscreen_env(), stdout=subprocess.PIPE, check=True)
    return json.loads(done.stdout)


def pyqt6_worker(rounds, iterations):
    """Runs in its own process: the cases through PyQt6, their nanoseconds as JSON."""
    from PyQt6.QtWidgets import QApplication
    app = QApplication([])  # noqa: F841 (the cases need an application, as in the runtime)
    memory = call_cases.measure_memory("pyqt6", iterations)   # first, as in the runtime's benchmark
    print(json.dumps({"calls": call_cases.measure("pyqt6", rounds, iterations),
                      "threads": call_cases.measure_threads("pyqt6", rounds, iterations),
                      "memory": memory}))


def has_pyqt6():
    try:
        import PyQt6.QtWidgets  # noqa: F401
    except ImportError:
        return False
    return True


def median_ratios(samples):
    """{key: median ratio} over a list of {key: ns} runs."""
    per_run = [call_cases.ratios(timings) for timings in samples]
    return {key: statistics.median(run[key] for run in per_run) for key in per_run[0]}


def run_time(command, env):
    """Wall time and processor time (user and system) in seconds and peak resident size in
    bytes of one run. On a busy core the processor time is the steadier of the two."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode:
        raise subprocess.CalledProcessError(process.returncode, command)
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024


def smoke(args):
    report = run_json([args.benchmark, "--json", "--iterations", "20", "--rounds", "1"])
    # The cases Tarnwick runs: every one of CASES, and the scene's once it binds them.
    cases = report.get("cases", [])
    missing = [key for key, _, _, _ in call_cases.CASES if key not in dict(cases)]
    missing += [(mode, key) for mode in MODES for key, _ in cases
               if not report.get(mode, {}).get(key, 0) > 0]
    missing += [("threads", key) for key, _, _ in call_cases.THREAD_CASES
                if not report.get("threads", {}).get(key, 0) > 0]
    # The widget's size always; the scene item's where the graphics view is bound.
    missing += [("memory", "widget_bytes")] if "widget_bytes" not in report.get("memory", {}) else []
    missing += [("hand_off", key) for key, _, _ in call_cases.HAND_OFF_CASES if key not in report.get("hand_off", {})]
    missing += [("hand_off in place", key) for key, _, _ in call_cases.IN_PLACE_HAND_OFFS
                if key not in report.get("hand_off", {}).get("in_place", {})]
    if missing:
        sys.exit("tarnwick-call-benchmark reported no time for %s" % missing)
    text = subprocess.run([args.benchmark, "--iterations", "20", "--rounds", "1"], env=offscreen_env(),
                          stdout=subprocess.PIPE, text=True, check=True).stdout
    unprinted = [label for _, label in cases if label not in text]
    unprinted += [label for _, label, _ in call_cases.THREAD_CASES if label not in text]
    unprinted += [label for key, label in call_cases.MEMORY_CASES if key in report.get("memory", {}) and label not in text]
    unprinted += [label for _, label, _ in call_cases.HAND_OFF_CASES if label not in text]
    if unprinted:
        sys.exit("tarnwick-call-benchmark printed no row for %s" % unprinted)
    print("every case ran in both modes")


def compare_calls(args, pin):
    tarnwick = {mode: [] for mode in MODES}
    pyqt6 = []
    threads = {"tarnwick": [], "pyqt6": []}
    memory = {"tarnwick": [], "pyqt6": []}
    hand_offs = []
    inner = ["--rounds", str(args.inner_rounds)] + (["--iterations", str(args.iterations)] if args.iterations else [])
    for _ in range(args.rounds):
        report = run_json(pin + [args.benchmark, "--json"] + inner)
        for mode in MODES:
            tarnwick[mode].append(report[mode])
        threads["tarnwick"].append(report["threads"])
        memory["tarnwick"].append(report["memory"])
        hand_offs.append(report["hand_off"])
        peer = run_json(pin + [sys.executable, os.path.abspath(__file__), "--pyqt6-worker"] + inner)
        pyqt6.append(peer["calls"])
        threads["pyqt6"].append(peer["threads"])
        memory["pyqt6"].append(peer["memory"])
    off, on, peer = median_ratios(tarnwick[MODES[0]]), median_ratios(tarnwick[MODES[1]]), median_ratios(pyqt6)
    print("Calls: ratio to a plain Python method call in the same process, median of %d rounds" % args.rounds)
    reference = [statistics.median(run["reference"] for run in runs) for runs in list(tarnwick.values()) + [pyqt6]]
    print("(the plain call: %.1f ns and %.1f ns in Tarnwick's Python, %.1f ns in PyQt6's)" % tuple(reference))
    print("%-54s %9s %9s %9s %9s %9s" % ("case", "off", "on", "PyQt6", "off/PyQt6", "on/PyQt6"))
    for key, label, _, _ in (call_cases.CASES + call_cases.SCENE_CASES)[1:]:
        if key not in off or key not in peer:
            print("%-54s %s" % (label, "not bound in Tarnwick" if key in peer else "missing in PyQt6"))
            continue
        print("%-54s %9.2f %9.2f %9.2f %9.2f %9.2f"
              % (label, off[key], on[key], peer[key], off[key] / peer[key], on[key] / peer[key]))
    print()
    print_allowances(tarnwick, hand_offs, off, on, peer)
    print()
    print("Python threads (Tarnwick with thread support on), median of %d rounds" % args.rounds)
    print("%-56s %12s %12s" % ("case", "Tarnwick", "PyQt6"))
    medians = {system: {key: statistics.median(run[key] for run in runs) for key, _, _ in call_cases.THREAD_CASES}
               for system, runs in threads.items()}
    for key, label, unit in call_cases.THREAD_CASES:
        print("%-56s %12.1f %12.1f %s" % (label, medians["tarnwick"][key], medians["pyqt6"][key], unit))
    for system, figures in medians.items():
        print("%s: the sort takes %.2f times as long beside a Python thread" % (system, figures["sort_busy"] / figures["sort_idle"]))
    print()
    print("Resident size per object, median of %d rounds" % args.rounds)
    print("%-56s %12s %12s" % ("object", "Tarnwick", "PyQt6"))
    for key, label in call_cases.MEMORY_CASES:
        figures = [statistics.median(run[key] for run in memory[system]) if all(key in run for run in memory[system])
                   else float("nan") for system in ("tarnwick", "pyqt6")]
        print("%-56s %12.0f %12.0f bytes" % (label, figures[0], figures[1]))


def print_allowances(tarnwick, hand_offs, off, on, peer):
    """Per case of call_cases.HAND_OFFS, thread support on against its allowance: the figure
    with thread support off plus the lock's hand-offs, all as ratios over PyQt6's. A call's
    hand-off counts at its cost in the case's own work where the case has it measured
    (call_cases.IN_PLACE_HAND_OFFS), at the bare loop's otherwise; both allowances are
    printed. The verdict compares the figures as printed, to two places: two runs differ by
    more than that."""
    hand_off = {key: statistics.median(run[key] for run in hand_offs) for key, _, _ in call_cases.HAND_OFF_CASES}
    in_place = {key: statistics.median(run["in_place"][key] for run in hand_offs)
                for key, _, _ in call_cases.IN_PLACE_HAND_OFFS}
    print("The interpreter lock's hand-off (thread support on), median of %d rounds: %.1f ns a call into C++,"
          " %.1f ns a call from C++ into Python, in a bare loop" % (len(hand_offs), hand_off["call"], hand_off["callback"]))
    print("A call's hand-off in place: " + ", ".join("%.1f ns in %s" % (ns, key) for key, ns in in_place.items()))
    reference_on = statistics.median(run["reference"] for run in tarnwick[MODES[1]])
    print("%-54s %6s %6s %8s %12s %16s  %s" % ("case, over PyQt6's ratio", "off", "on", "call ns",
                                               "allowed bare", "allowed in place", "verdict"))
    for key, label, _, _ in call_cases.CASES:
        if key not in call_cases.HAND_OFFS or key not in off or key not in peer:
            continue
        calls, callbacks = call_cases.HAND_OFFS[key]
        allowed = {}
        for name, call in (("bare", hand_off["call"]), ("in place", in_place.get(key, hand_off["call"]))):
            added = (calls * call + callbacks * hand_off["callback"]) / reference_on / peer[key]
            allowed[name] = off[key] / peer[key] + added
        within = round(on[key] / peer[key], 2) <= round(allowed["in place"], 2)
        verdict = "off %s 1.0, on %s allowance" % ("<=" if round(off[key] / peer[key], 2) <= 1.0 else ">",
                                                   "within" if within else "over")
        print("%-54s %6.2f %6.2f %8.1f %12.2f %16.2f  %s"
              % (label, off[key] / peer[key], on[key] / peer[key], in_place.get(key, hand_off["call"]),
                 allowed["bare"], allowed["in place"], verdict))


def runtime_python(benchmark):
    """The interpreter tarnwick-run embeds (the build's Python prefix), or None."""
    cache = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(benchmark))), "CMakeCache.txt")
    try:
        with open(cache) as lines:
            for line in lines:
                if line.startswith("TARNWICK_PYTHON_PREFIX:"):
                    prefix = line.split("=", 1)[1].strip()
                    found = os.path.join(prefix, "bin", "python3")
                    return found if os.access(found, os.X_OK) else None
    except OSError:
        pass
    return None


def compare_startup(args, pin):
    run = args.run or os.path.join(os.path.dirname(os.path.abspath(args.benchmark)), "tarnwick-run")
    own_python = runtime_python(args.benchmark)
    with tempfile.TemporaryDirectory() as folder:
        empty = os.path.join(folder, "empty.py")
        open(empty, "w").close()
        # (label, command, environment, the PyQt6 row it is compared with)
        peer, every = "PyQt6 QtCore, QtGui, QtWidgets + QApplication", "PyQt6 every module + QApplication"
        python = pin + [sys.executable, "-c"]
        commands = [
            ("tarnwick-run empty.py, TARNWICK_DISABLE_ASYNCIO=1", pin + [run, empty],
             offscreen_env(TARNWICK_DISABLE_ASYNCIO="1"), peer),
            ("tarnwick-run empty.py", pin + [run, empty], offscreen_env(), peer + ", asyncio"),
            (peer, python + [PYQT6_STARTUP], offscreen_env(), peer),
            (peer + ", asyncio", python + ["import asyncio; " + PYQT6_STARTUP], offscreen_env(), peer),
            (every, python + [PYQT6_EVERY_MODULE], offscreen_env(), peer),
            (every + ", asyncio", python + ["import asyncio; " + PYQT6_EVERY_MODULE], offscreen_env(), peer),
        ]
        # What asyncio costs the interpreter tarnwick-run embeds, without Qt: the yardstick of
        # what the asyncio support may add to a start.
        own = ("Tarnwick's Python -c pass", "Tarnwick's Python -c 'import asyncio'")
        if own_python:
            commands += [(own[0], pin + [own_python, "-c", "pass"], offscreen_env(), peer),
                         (own[1], pin + [own_python, "-c", "import asyncio"], offscreen_env(), peer)]
        times = {label: [] for label, _, _, _ in commands}
        for _ in range(args.startup_runs):
            for label, command, env, _ in commands:
                times[label].append(run_time(command, env))
    medians = {label: [statistics.median(run[i] for run in runs) for i in (0, 1, 2)] for label, runs in times.items()}
    print("Start-up: medians of %d runs each, offscreen; each row against the PyQt6 row named after it"
          % args.startup_runs)
    print("(tarnwick-run registers every module; its rows compare with PyQt6's three modules, and with its")
    print("every module in the last two columns)")
    print("%-56s %8s %7s %8s %7s %8s %7s %7s %7s" % ("", "wall ms", "/peer", "cpu ms", "/peer", "peak MB", "/peer",
                                                  "cpu/all", "MB/all"))
    for label, _, _, compared in commands:
        if label in own:
            continue
        wall, cpu, peak = medians[label]
        p_wall, p_cpu, p_peak = medians[compared]
        line = "%-56s %8.1f %7.2f %8.1f %7.2f %8.1f %7.2f" % (label, wall * 1000, wall / p_wall, cpu * 1000,
                                                               cpu / p_cpu, peak / 1e6, peak / p_peak)
        if label.startswith("tarnwick"):
            a_cpu, a_peak = (medians[every + compared[len(peer):]][i] for i in (1, 2))
            line += " %7.2f %7.2f" % (cpu / a_cpu, peak / a_peak)
        print(line)
    if own[1] in medians:
        with_asyncio = medians["tarnwick-run empty.py"][1] - medians["tarnwick-run empty.py, TARNWICK_DISABLE_ASYNCIO=1"][1]
        interpreter = medians[own[1]][1] - medians[own[0]][1]
        print("asyncio adds %.1f ms of processor time to tarnwick-run's start; the Python it embeds takes"
              " %.1f ms for 'import asyncio' over %.1f ms for 'pass'"
              % (with_asyncio * 1000, interpreter * 1000, medians[own[0]][1] * 1000))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--benchmark", default=os.path.join(HERE, "..", "build", "bin", "tarnwick-call-benchmark"),
                        help="the tarnwick-call-benchmark program")
    parser.add_argument("--run", help="the tarnwick-run program (default: beside the benchmark)")
    parser.add_argument("--rounds", type=int, default=5, help="alternating rounds of the two processes")
    parser.add_argument("--inner-rounds", type=int, default=9, help="rounds of the cases inside each process")
    parser.add_argument("--iterations", type=int, help="loop passes per case (default: about 20 ms)")
    parser.add_argument("--startup-runs", type=int, default=21, help="runs of each start-up command")
    parser.add_argument("--cpu", default="1", help="core (or list of cores) to pin every process to (with taskset)")
    parser.add_argument("--startup-only", action="store_true", help="measure the start-up only")
    parser.add_argument("--smoke", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--pyqt6-worker", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.pyqt6_worker:
        pyqt6_worker(args.inner_rounds, args.iterations)
        return
    if args.smoke:
        smoke(args)
        return
    if not has_pyqt6():
        print("PyQt6 is not installed for %s: nothing to compare with" % sys.executable)
        return
    pin = ["taskset", "-c", args.cpu] if shutil.which("taskset") else []
    if not pin:
        print("taskset is missing: the processes run unpinned")
    if not args.startup_only:
        compare_calls(args, pin)
        print()
    compare_startup(args, pin)


if __name__ == "__main__":
    main()
