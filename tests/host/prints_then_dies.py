# Prints (a line, then text without a newline) and kills its own process before any exit code
# could write buffered output.
import os
import signal

print("printed before the kill", flush=True)
print("and without a newline", end="", flush=True)
os.kill(os.getpid(), signal.SIGKILL)
