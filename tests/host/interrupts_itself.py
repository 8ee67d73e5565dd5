import os
import signal
import time

print("before the interrupt", flush=True)
os.kill(os.getpid(), signal.SIGINT)  # as Ctrl-C in the terminal sends it
time.sleep(60)
print("not reached")
