"""What the core's layout checks share: the source files below the paths they are given, and the
paths that are not there (which check nothing, a fault rather than a pass)."""
import os


def files(paths, suffixes):
    for path in paths:
        if os.path.isdir(path):
            for folder, _, names in os.walk(path):
                for name in sorted(names):
                    if name.endswith(suffixes):
                        yield os.path.join(folder, name)
        elif os.path.isfile(path):
            yield path


def missing(paths):
    return ["%s does not exist: nothing of it was checked" % p for p in paths if not os.path.exists(p)]


def report(problems):
    """Prints each problem; the check's exit status."""
    for problem in problems:
        print(problem)
    return 1 if problems else 0
