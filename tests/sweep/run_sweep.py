#!/usr/bin/env python3
"""Runs the hostile-argument sweep: sweep_driver.py inside tarnwick-pytest, one process per
batch of bound classes (--batch, 8 by default), each in a fresh temporary directory that is
also its home, temp and XDG folders (so whatever a call writes stays there). A batch whose
process does not end cleanly is swept again one class per process from the class it stopped
in, so a crash is reported against its own class and the classes after it are still swept.
Reports every sanitizer error, signal, abort, hang and SystemError with the call that caused
it; exits 1 when there is any.

  run_sweep.py --runner build/bin/tarnwick-pytest                  # everything
  run_sweep.py --runner ... --only QPoint --only 'QtGui.*'          # a subset (fnmatch)
  run_sweep.py --runner ... --shard 2/4 --jobs 2 --report out.md    # a quarter, two at once
  run_sweep.py --runner ... --batch 1                               # a process per class
"""
import argparse
import concurrent.futures
import fnmatch
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sweep_driver.py")
# The web engine's classes exist only where the runner acts as the engine's host.
WEB_ENGINE_PACKAGE = "QtWebEngineWidgets."


def uses_web_engine(target):
    return target is None or target.startswith(WEB_ENGINE_PACKAGE)


def runner_command(runner, target=None):
    return [runner] + (["--web-engine"] if uses_web_engine(target) else []) + [DRIVER]


def environment(folder, target=None, **extra):
    env = dict(os.environ)
    for key in ("HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                "XDG_STATE_HOME", "XDG_RUNTIME_DIR"):
        env[key] = folder
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        # Quick windows render with the software scene graph on the GUI thread: offscreen has no
        # OpenGL, and Qt ends a process whose scene graph cannot start.
        "QT_QUICK_BACKEND": "software",
        "QSG_RENDER_LOOP": "basic",
        "PYTHONDONTWRITEBYTECODE": "1",
        "PYTHONHASHSEED": "0",
        # Qt's warnings about refused arguments are the expected answer; they would only
        # bury a sanitizer report.
        "QT_LOGGING_RULES": "*.debug=false;*.info=false;*.warning=false",
        # A huge size must not take the machine's memory: an allocation beyond 1 GB fails
        # as if memory were exhausted (the code must cope), and a process beyond 4 GB is
        # stopped and reported.
        "ASAN_OPTIONS": "detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=1024:"
                        "hard_rss_limit_mb=4096:abort_on_error=0:print_summary=1",
        "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
        "PYTHONMALLOC": "malloc",
        # Qt 6.4's default multimedia backend (GStreamer) crashes making a media player without
        # the GStreamer plugins it expects, and a camera of it waits for a device forever: the
        # multimedia classes are swept on FFmpeg's backend, as the tests run them.
        "QT_MEDIA_BACKEND": "ffmpeg",
    })
    if uses_web_engine(target):
        # The engine's own code (not instrumented) frees some of its objects through a base of
        # another size; that one check is off for its processes.
        env["ASAN_OPTIONS"] += ":new_delete_type_mismatch=0"
    env.update(extra)
    return env


def list_targets(runner, work):
    folder = tempfile.mkdtemp(prefix="list-", dir=work)
    out = os.path.join(folder, "targets.txt")
    result = subprocess.run(runner_command(runner), cwd=folder, capture_output=True, text=True,
                            env=environment(folder, TARNWICK_SWEEP_MODE="list",
                                            TARNWICK_SWEEP_OUT=out))
    if result.returncode != 0 or not os.path.exists(out):
        sys.stderr.write(result.stdout + result.stderr)
        raise SystemExit("run_sweep: listing the bound classes failed")
    with open(out) as f:
        return [line.strip() for line in f if line.strip()]


def selected(targets, patterns, shard):
    if patterns:
        targets = [t for t in targets
                   if any(fnmatch.fnmatchcase(t, p) or fnmatch.fnmatchcase(t.split(".", 1)[1], p)
                          for p in patterns)]
    index, count = shard
    return [t for i, t in enumerate(targets) if i % count == index]


SANITIZER = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|"
                       r"runtime error:|==\d+==.*exceeded")
FATAL = re.compile(r"ASSERT|[Ff]atal|terminate called|what\(\)")
# An error the runtime reports (its traceback, or its last line), which fails the runner's process;
# the unittest runner's own text may stand before it on the line.
REPORTED = re.compile(r"^(Traceback \(most recent call last\)|[\w.]+(Error|Exception|Exit|Interrupt)(: |$))")
# A deferred deletion the runtime refuses as it comes due is reported so: the call's answer, as a
# RuntimeError is a call's.
REFUSED_LATER = "RuntimeError: deleteLater(): "


def only_refused_deletions(text):
    """Whether the errors the output shows reported are all deferred deletions refused (and there
    is one): a process that made every call, and failed only by these, swept cleanly."""
    reported = [line.split(" ... ")[-1] for line in text.splitlines() if REPORTED.match(line.split(" ... ")[-1])]
    return bool(reported) and all(line.startswith(REFUSED_LATER) for line in reported)
FRAME = re.compile(r"^\s*#(\d+) 0x[0-9a-f]+ (?:in )?(.*)$")


def first_frames(text, count=6):
    """The sanitizer's headline and the first frames of its stack (the runtime's and the
    sanitizer's own frames left out)."""
    lines = text.splitlines()
    start = next((i for i, line in enumerate(lines) if SANITIZER.search(line)), None)
    if start is None:
        return []
    # The headline may follow the unittest runner's own text on the same line.
    headline = lines[start].split(" ... ")[-1].strip()
    result = [headline[:300]]
    for line in lines[start + 1:]:
        match = FRAME.match(line)
        if match:
            frame = match.group(2)
            if "__sanitizer" in frame or "__asan" in frame or "__ubsan" in frame:
                continue
            result.append("  " + frame[:200])
            if len(result) > count:
                break
        elif len(result) > 1 and not line.strip():
            break
    return result


def parse_trace(trace):
    """The targets a trace shows, in order: each a dict of its name, the number of its last
    call begun, that call's spelling, its last line, and whether it finished."""
    targets = []
    if os.path.exists(trace):
        with open(trace, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                head, tab, rest = line.partition("\t")
                if head == "# target" or not targets:
                    targets.append({"target": rest if head == "# target" else None, "number": 0,
                                    "call": "", "last": "", "done": False})
                    if head == "# target":
                        continue
                entry = targets[-1]
                if line == "# done":
                    entry["done"] = True
                elif line:
                    entry["last"] = line
                    if tab and head.isdigit():
                        entry["number"], entry["call"] = int(head), rest
    return targets


def read_trace(trace):
    """(the number of the last call begun, its spelling, the trace's last line, finished),
    of the last target the trace began."""
    targets = parse_trace(trace)
    if not targets:
        return 0, "", "", False
    last = targets[-1]
    return last["number"], last["call"], last["last"], last["done"]


def finished_targets(trace):
    """{target: its calls} of the targets a trace shows finished."""
    return {t["target"]: t["number"] for t in parse_trace(trace) if t["done"] and t["target"]}


def run_once(runner, folder, run, target, skip, stall):
    """One process (the run-th) of the sweep of target, after its first skip calls. Returns
    its findings, the number of the last call begun, the trace's last line and whether it
    finished."""
    run = "run%d" % run
    trace = os.path.join(folder, run + "-trace.txt")
    out = os.path.join(folder, run + "-findings.txt")
    log = os.path.join(folder, run + "-output.txt")
    # One level below the process's own folder, so that a call that climbs out of its working
    # directory still finds nothing of the sweep's there.
    home = os.path.join(folder, run, "home")
    os.makedirs(home)
    with open(log, "w") as output:
        process = subprocess.Popen(runner_command(runner, target), cwd=home, stdout=output,
                                   stderr=subprocess.STDOUT, start_new_session=True,
                                   env=environment(home, target, TARNWICK_SWEEP_TARGET=target,
                                                   TARNWICK_SWEEP_OUT=out,
                                                   TARNWICK_SWEEP_TRACE=trace,
                                                   TARNWICK_SWEEP_SKIP=str(skip)))
        hung = False
        last_size, last_change = -1, time.monotonic()
        while process.poll() is None:
            time.sleep(0.5)
            size = os.path.getsize(trace) if os.path.exists(trace) else 0
            if size != last_size:
                last_size, last_change = size, time.monotonic()
            elif time.monotonic() - last_change > stall:
                hung = True
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
    number, call, last, done = read_trace(trace)
    text = ""
    if os.path.exists(log):
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    findings = []
    if os.path.exists(out):
        with open(out, encoding="utf-8", errors="replace") as f:
            for line in f:
                kind, spelling, message, owner = (line.rstrip("\n").split("\t") + ["", "", ""])[:4]
                findings.append({"kind": kind, "call": spelling, "detail": [message], "target": owner})
    code = process.returncode
    frames = first_frames(text)
    # A line without a number is work between calls: making an ordinary argument, or
    # collecting garbage.
    where = call if last.partition("\t")[0].isdigit() else (
        (call + ", then " if call else "") + last.lstrip("# "))
    if hung:
        findings.append({"kind": "hang", "call": where,
                         "detail": ["no call finished for %d s" % stall]})
    elif frames:
        findings.append({"kind": "sanitizer", "call": where, "detail": frames})
    elif code is not None and code < 0:
        # Qt's assertions in its inline functions (a debug build compiles them in) and
        # qFatal say why before they abort.
        said = [l.split(" ... ")[-1][:300] for l in text.splitlines() if FATAL.search(l)]
        findings.append({"kind": "signal %s" % signal.Signals(-code).name, "call": where,
                         "detail": said[-2:]})
    elif not done or (code != 0 and not (code == 1 and re.search(r"^OK$", text, re.M)
                                         and only_refused_deletions(text))):
        tail = [l for l in text.strip().splitlines() if l.strip()][-6:]
        findings.append({"kind": "ended early (exit %s)" % code, "call": where, "detail": tail})
    return findings, number, last, done


def sweep_one(runner, work, target, stall, keep, restarts):
    """Sweeps one target, starting a new process after the call that ended the previous one
    (at most restarts times)."""
    folder = tempfile.mkdtemp(prefix=re.sub(r"[^A-Za-z0-9]", "_", target) + "-", dir=work)
    started = time.monotonic()
    findings, skip, calls, previous = [], 0, 0, None
    for run in range(restarts + 1):
        found, number, last, _ = run_once(runner, folder, run, target, skip, stall)
        if last != previous:
            findings += found
        previous = last
        calls = max(calls, number)
        # A crash before any new call (making an ordinary argument) would come back at the
        # same place: then the rest of the target cannot be swept.
        if all(f["kind"] == "SystemError" for f in found) or (run > 0 and number <= skip):
            break
        skip = number
    if not keep and not findings:
        shutil.rmtree(folder, ignore_errors=True)
    return {"target": target, "calls": calls, "seconds": time.monotonic() - started,
            "findings": findings, "folder": folder}


def batches(targets, size):
    """The targets in runs of at most size; a web engine target only with others of its kind,
    since their processes start as the engine's host."""
    result = []
    for target in targets:
        if (result and len(result[-1]) < size
                and uses_web_engine(result[-1][0]) == uses_web_engine(target)):
            result[-1].append(target)
        else:
            result.append([target])
    return result


def sweep_batch(runner, work, batch, stall, keep, restarts):
    """Sweeps a batch of targets in one process. The targets it finished are done; from the
    one it stopped in, each is swept again in a process of its own (sweep_one), so that a crash
    is found and reported as its target's, and the targets after it are swept. A stop the
    target's own processes do not repeat is reported all the same, with the batch's trace."""
    if len(batch) == 1:
        return [sweep_one(runner, work, batch[0], stall, keep, restarts)]
    folder = tempfile.mkdtemp(prefix="batch-" + re.sub(r"[^A-Za-z0-9]", "_", batch[0]) + "-", dir=work)
    started = time.monotonic()
    found, _, _, _ = run_once(runner, folder, 0, " ".join(batch), 0, stall)
    finished = finished_targets(os.path.join(folder, "run0-trace.txt"))
    share = (time.monotonic() - started) / len(batch)
    results = []
    for target in batch:
        if target not in finished:
            break
        own = [f for f in found if f.get("target") == target]
        results.append({"target": target, "calls": finished[target], "seconds": share,
                        "findings": own, "folder": folder})
    rest = batch[len(results):]
    # What ended the batch's process: its crash, hang or early end (not its SystemErrors,
    # which name their own targets).
    stop = [dict(f, kind=f["kind"] + " (in a batch)") for f in found if not f.get("target")]
    if not rest and stop:
        # After its last target: the process's end, which every target of the batch shares.
        results[-1]["findings"] += stop
    for position, target in enumerate(rest):
        result = sweep_one(runner, work, target, stall, keep, restarts)
        if position == 0 and not result["findings"] and stop:
            result["findings"] = stop
            result["folder"] = folder
        results.append(result)
    if not keep and not any(r["findings"] and r["folder"] == folder for r in results):
        shutil.rmtree(folder, ignore_errors=True)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runner", required=True, help="tarnwick-pytest")
    parser.add_argument("--only", action="append", default=[],
                        help="targets to sweep (fnmatch, with or without the package)")
    parser.add_argument("--shard", default="0/1", help="INDEX/COUNT: every COUNT-th target")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--stall", type=float, default=120,
                        help="seconds without a finished call that count as a hang")
    parser.add_argument("--batch", type=int, default=8,
                        help="targets swept one after another in one process")
    parser.add_argument("--restarts", type=int, default=25,
                        help="new processes per target after crashes, to sweep past them")
    parser.add_argument("--report", help="write the findings here as well (Markdown)")
    parser.add_argument("--work", help="folder for the per-class folders (default: a temp one)")
    parser.add_argument("--keep", action="store_true", help="keep the folders of clean classes")
    parser.add_argument("--list", action="store_true", help="print the targets and stop")
    parser.add_argument("--write-list", metavar="FILE",
                        help="write every target to FILE, one a line, and stop (listing makes every"
                             " class, which several shards then need not repeat)")
    parser.add_argument("--targets-from", metavar="FILE",
                        help="read the targets from FILE (written by --write-list) instead of listing")
    options = parser.parse_args()

    index, count = (int(x) for x in options.shard.split("/"))
    work = options.work or tempfile.mkdtemp(prefix="tarnwick-sweep-")
    if options.work:
        # The folders of an earlier run's failed targets would be mistaken for this run's.
        shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work, exist_ok=True)
    runner = os.path.abspath(options.runner)
    if options.write_list:
        listed = list_targets(runner, work)
        with open(options.write_list + ".part", "w") as f:
            f.write("".join(t + "\n" for t in listed))
        os.replace(options.write_list + ".part", options.write_list)
        print("%d targets listed in %s" % (len(listed), options.write_list))
        if not options.work:
            shutil.rmtree(work, ignore_errors=True)
        return 0
    if options.targets_from:
        with open(options.targets_from) as f:
            listed = [line.strip() for line in f if line.strip()]
    else:
        listed = list_targets(runner, work)
    targets = selected(listed, options.only, (index, count))
    if options.list:
        print("\n".join(targets))
        if not options.work:
            shutil.rmtree(work, ignore_errors=True)
        return 0
    if not targets:
        raise SystemExit("run_sweep: no target matches")

    started = time.monotonic()
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        futures = [pool.submit(sweep_batch, runner, work, batch, options.stall, options.keep,
                               options.restarts)
                   for batch in batches(targets, max(1, options.batch))]
        for future in concurrent.futures.as_completed(futures):
            for result in future.result():
                results.append(result)
                state = "FAIL" if result["findings"] else "ok"
                print("%-4s %-45s %7d calls %6.1f s" % (state, result["target"], result["calls"],
                                                       result["seconds"]), flush=True)
    results.sort(key=lambda r: r["target"])
    failed = [r for r in results if r["findings"]]
    # CPU time says what the sweep costs on a machine of other size or load than this one.
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    lines = ["# Sweep findings", "",
             "%d targets, %d calls, %.0f s (%.0f s of CPU); %d targets with findings." % (
                 len(results), sum(r["calls"] for r in results), time.monotonic() - started,
                 usage.ru_utime + usage.ru_stime, len(failed)), ""]
    for r in failed:
        for finding in r["findings"]:
            lines.append("- %s, %s: `%s`" % (r["target"], finding["kind"], finding["call"]))
            lines += ["      " + d for d in finding["detail"] if d]
        lines.append("      (output in %s)" % r["folder"])
    text = "\n".join(lines) + "\n"
    print(text)
    if options.report:
        with open(options.report, "w") as f:
            f.write(text)
    if not options.work and not failed and not options.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
