#!/usr/bin/env python3
"""Times the agenda command line as a whole process on synthetic user folders.

    bench/agenda_process.py --program BUILD/pinvara --maker BUILD/bench/synthetic_user [--runs 30]

Makes (once) user folders of 1k, 10k and 100k contacts under --work, then runs
`--agenda --date D` and `--month YYYY-MM` against each and prints the median and worst wall time
and the peak resident memory of the process. Settings come from a scratch config folder, so the
user's own settings are neither read nor changed.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

from seed_key_cache import seed_key_cache

SIZES = (1000, 10000, 100000)


def run_once(argv, env):
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=[
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
    _, status, usage = os.wait4(pid, 0)
    elapsed = (time.perf_counter() - start) * 1000.0
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{' '.join(argv)} failed with {status}")
    return elapsed, usage.ru_maxrss / 1024.0  # ru_maxrss is in KiB on Linux


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--maker", required=True)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "pinvara-agenda-bench"))
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--date", default="2025-12-28")
    parser.add_argument("--month", default="2025-12")
    args = parser.parse_args()

    config = os.path.join(args.work, "config")
    os.makedirs(os.path.join(config, "Pinvara"), exist_ok=True)
    with open(os.path.join(config, "Pinvara", "Pinvara.ini"), "w") as ini:
        ini.write("[General]\nnr_zile_avertizare_sarbatori=4\nlanguage=english\n")
    env = dict(os.environ, XDG_CONFIG_HOME=config)

    seeded = False
    print(f"{'command':<34}{'contacts':>9}{'median ms':>11}{'max ms':>9}{'peak MB':>9}")
    for size in SIZES:
        user = os.path.join(args.work, f"user-{size}")
        if not os.path.exists(os.path.join(user, "main.pva")):
            subprocess.run([args.maker, user, str(size)], check=True)
        if not seeded:
            # A user's settings hold the derived key once the window has run.
            seeded = seed_key_cache(args.program, user, config)
        for command in (["--agenda", "--date", args.date], ["--month", args.month]):
            argv = [args.program, *command, "--user-dir", user]
            run_once(argv, env)  # warm the file cache
            times, peaks = zip(*(run_once(argv, env) for _ in range(args.runs)))
            label = " ".join(command)
            print(f"{label:<34}{size:>9}{statistics.median(times):>11.1f}{max(times):>9.1f}{max(peaks):>9.1f}")


if __name__ == "__main__":
    main()
