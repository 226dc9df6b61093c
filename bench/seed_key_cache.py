"""Gives a scratch settings folder the derived database key that a real user's settings hold once
the window has run, so that the terminal commands are timed as a user meets them and not with a
key derivation (tens of milliseconds) on every run.

The window program beside `program` is started once without a display against `user_dir`; it writes
`db_key_cache` into the settings. Only that value is kept: the rest of the settings file is put back
as it was. Every folder made by synthetic_user copies the same template, so one seed serves all.
"""
import os
import shutil
import signal
import subprocess
import tempfile
import time


def seed_key_cache(program, user_dir, config):
    ini = os.path.join(config, "Pinvara", "Pinvara.ini")
    with open(ini) as f:
        original = f.read()
    if "db_key_cache=" in original:
        return True
    window = os.path.join(os.path.dirname(os.path.abspath(program)), "pinvara-window")
    runtime = tempfile.mkdtemp(prefix="pinvara-seed-")
    os.chmod(runtime, 0o700)
    # A settings file without `startup` is a first run, which would put the default folder in place.
    with open(ini, "a") as f:
        f.write(f"startup=False\nuser_dir={user_dir}\n")
    # A home of its own, so that nothing the window writes reaches the real one.
    env = dict(os.environ, HOME=runtime, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime,
               XDG_DATA_HOME=os.path.join(runtime, "data"), QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen([window, "startup"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    cache = None
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and cache is None:
        time.sleep(0.2)
        with open(ini) as f:
            for line in f:
                if line.startswith("db_key_cache="):
                    cache = line
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    with open(ini, "w") as f:
        f.write(original + (cache or ""))
    shutil.rmtree(runtime, ignore_errors=True)
    return cache is not None
