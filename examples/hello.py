# A small script for tarnwick-run: prints where it runs and what it was given.
import sys
import Tarnwick

print("Hello from Python", sys.version.split()[0], "inside", Tarnwick.__name__)
print("arguments:", sys.argv[1:])
total = sum(range(1, 11))
print("1 + 2 + ... + 10 =", total)
