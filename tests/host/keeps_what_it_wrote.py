# "write FOLDER [slot-exit]": writes in every way a script can leave data behind and ends without
# closing, syncing or joining anything: by running out, or by a slot's sys.exit(0) while the
# script is in app.exec(). "check FOLDER", run afterwards: prints what survived the end.
import os
import sys

mode, folder = sys.argv[1], sys.argv[2]


def path(name):
    return os.path.join(folder, name)


if mode == "write":
    import atexit
    import tempfile
    import threading
    import time

    from Tarnwick.QtCore import QFile, QIODevice, QSettings

    text = open(path("file.txt"), "w")
    text.write("file kept")
    qfile = QFile(path("qfile.txt"))
    qfile.open(QIODevice.OpenModeFlag.WriteOnly)
    qfile.write(b"qfile kept")
    settings = QSettings(path("settings.ini"), QSettings.Format.IniFormat)
    settings.setValue("value", "settings kept")
    atexit.register(lambda: open(path("atexit.txt"), "w").write("atexit ran"))

    def late_writer():
        time.sleep(0.5)
        open(path("thread.txt"), "w").write("thread joined")

    threading.Thread(target=late_writer).start()
    scratch = tempfile.TemporaryDirectory(dir=folder)
    print("the script ends")
    if sys.argv[3:] == ["slot-exit"]:
        from Tarnwick.QtCore import QCoreApplication, QTimer

        app = QCoreApplication.instance()
        QTimer.singleShot(0, lambda: sys.exit(0))
        QTimer.singleShot(1000, app.quit)
        app.exec()
        print("should not run: after app.exec()")
else:
    from Tarnwick.QtCore import QSettings

    for name in ("file.txt", "qfile.txt", "atexit.txt", "thread.txt"):
        print(name, "=", open(path(name)).read() if os.path.exists(path(name)) else "missing")
    print("settings.ini =", QSettings(path("settings.ini"), QSettings.Format.IniFormat).value("value"))
    print("left over:", sorted(set(os.listdir(folder)) - {"file.txt", "qfile.txt", "settings.ini",
                                                          "atexit.txt", "thread.txt"}))
