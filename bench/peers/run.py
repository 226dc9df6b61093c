#!/usr/bin/env python3
"""Compares Pinvara's terminal commands with two other calendar programs on the same data.

    bench/peers/run.py --program BUILD/pinvara --maker BUILD/bench/synthetic_user
                       [--sizes 1000,10000,100000] [--runs 20] [--timer auto|hyperfine|spawn]

For each size, synthetic_user makes (once, under --work) a user folder and writes the same items as
plain lines; from those lines this script writes a reminders file for `remind` and a data folder for
`calcurse`. It then times whole processes and prints their medians and Pinvara's time divided by
each other program's:

    due on a date   pinvara --agenda --date D   remind FILE D          calcurse -d D
    month view      pinvara --month YYYY-MM     remind -c FILE Mon Y   calcurse -Q --from .. --to ..

A program that is not installed gets a note instead of a column. The items are the reminded
birthdays (with their days of notice), the holidays' dates in the years around the date (4 days of
notice, as Pinvara is set up here) and the events with their rhythm, notice and end. calcurse has no
days of notice, so its day list holds only that day's items; remind's month calendar prints no
notices either. The number of lines each command printed is shown under the table, so a reader can
see that the programs were given comparable work.

Each command first runs once (its output counted); a command slower than --slow-ms then gets only
--slow-runs runs, and one still running after --give-up-ms is stopped and shown as taking longer
than that (calcurse grows much faster than linearly with its number of items: minutes at 100k). The others are timed together: with
hyperfine installed by its median over --runs runs after a warm-up (output discarded, no shell);
otherwise, or with --timer spawn, the commands of one row run in turns, each started with
posix_spawn, and their medians are taken. Settings come from a scratch config
folder, so the user's own settings are neither read nor changed.
"""
import argparse
import datetime
import json
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import agenda_process  # noqa: E402
from seed_key_cache import seed_key_cache  # noqa: E402

HOLIDAY_NOTICE = 4
REMIND_FIRST = datetime.date(1990, 1, 1)
REMIND_LAST = datetime.date(2075, 12, 31)
MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")


def remind_date(iso):
    year, month, day = (int(part) for part in iso.split("-"))
    return f"{day} {MONTHS[month - 1]} {year}"


def calcurse_date(iso):
    year, month, day = iso.split("-")
    return f"{month}/{day}/{year}"


def remind_text(name):
    # '%' starts a substitution and '[' an expression in a remind message.
    return name.replace("%", "%%").replace("[", '["["]')


def read_items(path):
    with open(path, encoding="utf-8") as lines:
        return [line.rstrip("\n").split("\t") for line in lines if line.strip()]


def write_remind(items, path):
    lines = []
    for item in items:
        kind = item[0]
        if kind == "birthday":
            month, day = (int(part) for part in item[1].split("-"))
            lines.append(f"REM {MONTHS[month - 1]} {day} +{item[2]} MSG {remind_text(item[3])}")
        elif kind == "date":
            lines.append(f"REM {remind_date(item[1])} +{item[2]} MSG {remind_text(item[3])}")
        elif kind == "event":
            line = remind_event(*item[1:7])
            if line:
                lines.append(line)
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def remind_event(first, notice, unit, step, end, name):
    """remind knows only the years REMIND_FIRST..REMIND_LAST: a rhythm that began earlier starts at its
    first occurrence in them, and an event held or ended wholly before them is left out (it could
    never be due in the years measured)."""
    step = int(step)
    start = datetime.date.fromisoformat(first)
    last = datetime.date.fromisoformat(end) if end != "-" else None
    if last and last < REMIND_FIRST:
        return None
    if unit == "once" and start < REMIND_FIRST:
        return None
    until = f" UNTIL {remind_date(min(last, REMIND_LAST).isoformat())}" if last else ""
    text = remind_text(name)
    if unit == "days":
        if start < REMIND_FIRST:
            start += datetime.timedelta(days=-((start - REMIND_FIRST).days // step) * step)
        return f"REM {remind_date(start.isoformat())} *{step} +{notice}{until} MSG {text}"
    if unit == "months":
        since = max(start, REMIND_FIRST).isoformat()
        if step == 1:
            return f"REM {start.day} +{notice} FROM {since}{until} MSG {text}"
        if step == 12:
            return f"REM {MONTHS[start.month - 1]} {start.day} +{notice} FROM {since}{until} MSG {text}"
        base = start.year * 12 + start.month
        return (f"REM {start.day} +{notice} FROM {since}{until}"
                f" SATISFY [(year($T)*12+monnum($T)-{base}) % {step} == 0] MSG {text}")
    return f"REM {remind_date(first)} +{notice} MSG {text}"


def write_calcurse(items, folder):
    os.makedirs(folder, exist_ok=True)
    lines = []
    for item in items:
        kind = item[0]
        if kind == "birthday":
            month, day = item[1].split("-")
            lines.append(f"{month}/{day}/2000 [1] {{1Y}} {item[3]}")
        elif kind == "date":
            lines.append(f"{calcurse_date(item[1])} [1] {item[3]}")
        elif kind == "event":
            first, _notice, unit, step, end, name = item[1:7]
            until = f" -> {calcurse_date(end)}" if end != "-" else ""
            if unit == "days":
                lines.append(f"{calcurse_date(first)} [1] {{{step}D{until}}} {name}")
            elif unit == "months" and step == "12":
                lines.append(f"{calcurse_date(first)} [1] {{1Y{until}}} {name}")
            elif unit == "months":
                lines.append(f"{calcurse_date(first)} [1] {{{step}M{until}}} {name}")
            else:
                lines.append(f"{calcurse_date(first)} [1] {name}")
    with open(os.path.join(folder, "apts"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    for name in ("todo", "conf"):
        open(os.path.join(folder, name), "a").close()


def run_once(argv, env):
    return agenda_process.run_once(argv, env)[0]


def medians_by_spawn(commands, env, runs):
    """Runs the commands in turns, so that a change in the machine's load touches them all alike."""
    for argv in commands:
        run_once(argv, env)  # warm the file cache
    times = [[] for _ in commands]
    for _ in range(runs):
        for index, argv in enumerate(commands):
            times[index].append(run_once(argv, env))
    return [statistics.median(series) for series in times]


def medians_by_hyperfine(commands, env, runs, work, notes, label):
    report = os.path.join(work, "hyperfine.json")
    # Its warnings (outliers on a busy machine) go under the table, not between its rows.
    done = subprocess.run(["hyperfine", "--shell=none", "--warmup", "2", "--runs", str(runs), "--style", "none",
                           "--export-json", report, *(shlex.join(argv) for argv in commands)],
                          env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if "outliers" in done.stderr:
        notes.append(f"{label}: hyperfine saw statistical outliers (a busy machine?)")
    with open(report) as data:
        results = json.load(data)["results"]
    return [result["median"] * 1000.0 for result in results]


def probe(argv, env, limit_ms):
    """One run that keeps the output: its time tells whether the command is slow, its lines are
    counted for the table's footnote, and it warms the file cache. A run stopped at limit_ms gives
    None for its lines."""
    start = time.perf_counter()
    try:
        output = subprocess.run(argv, env=env, check=True, capture_output=True, timeout=limit_ms / 1000.0).stdout
    except subprocess.TimeoutExpired:
        return limit_ms, None
    return (time.perf_counter() - start) * 1000.0, output.count(b"\n")


def ratio_text(ours, theirs, ours_stopped, theirs_stopped):
    """A stopped run only bounds its time, so the ratio is only bounded too."""
    if ours_stopped and theirs_stopped:
        return "?"
    text = f"{ours / theirs:.3g}"
    return (">" if ours_stopped else "<" if theirs_stopped else "") + text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the pinvara executable")
    parser.add_argument("--maker", required=True, help="bench/synthetic_user of the same build")
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "pinvara-peers-bench"))
    parser.add_argument("--sizes", default="1000,10000,100000", help="numbers of contacts, comma-separated")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--date", default="2025-12-28", help="the day of the due-on-date row")
    parser.add_argument("--month", default="2025-12", help="the month of the month-view row")
    parser.add_argument("--timer", choices=("auto", "hyperfine", "spawn"), default="auto")
    parser.add_argument("--slow-ms", type=float, default=1000.0,
                        help="a command whose first run takes longer gets only --slow-runs runs")
    parser.add_argument("--slow-runs", type=int, default=3)
    parser.add_argument("--give-up-ms", type=float, default=60000.0,
                        help="a command whose first run takes longer is stopped and not timed again")
    args = parser.parse_args()

    program = os.path.abspath(args.program)
    maker = os.path.abspath(args.maker)
    peers = {name: shutil.which(name) for name in ("remind", "calcurse")}
    use_hyperfine = args.timer == "hyperfine" or (args.timer == "auto" and shutil.which("hyperfine"))

    config = os.path.join(args.work, "config")
    os.makedirs(os.path.join(config, "Pinvara"), exist_ok=True)
    with open(os.path.join(config, "Pinvara", "Pinvara.ini"), "w") as ini:
        ini.write(f"[General]\nnr_zile_avertizare_sarbatori={HOLIDAY_NOTICE}\nlanguage=english\n")
    env = dict(os.environ, XDG_CONFIG_HOME=config, TZ="UTC", LC_ALL="C.UTF-8")
    seeded = False

    day = datetime.date.fromisoformat(args.date)
    month_year, month_number = (int(part) for part in args.month.split("-"))
    month_first = datetime.date(month_year, month_number, 1)
    month_last = (month_first + datetime.timedelta(days=32)).replace(day=1) - datetime.timedelta(days=1)
    first_year = min(day.year, month_year) - 1
    last_year = max(day.year, month_year) + 1

    print(f"timer: {'hyperfine' if use_hyperfine else 'posix_spawn in turns'}, {args.runs} runs; "
          f"date {args.date}, month {args.month}")
    for name, path in peers.items():
        if not path:
            print(f"note: {name} is not installed; its columns are left out")
    present = [name for name, path in peers.items() if path]
    header = f"{'workload':<14}{'contacts':>9}{'pinvara ms':>12}"
    for name in present:
        header += f"{name + ' ms':>14}{'ratio':>10}"
    print(header)

    counts = []
    notes = []
    for size in (int(part) for part in args.sizes.split(",")):
        folder = os.path.join(args.work, f"user-{size}")
        items_path = os.path.join(folder, f"items-{first_year}-{last_year}.tsv")
        if not os.path.exists(items_path):
            subprocess.run([maker, folder, str(size), "--items", items_path, str(first_year), str(last_year),
                            str(HOLIDAY_NOTICE)], check=True)
        if not seeded:
            seeded = seed_key_cache(program, folder, config)
            if not seeded:
                notes.append("the derived key could not be cached: every pinvara run derives it")
        items = read_items(items_path)
        reminders = os.path.join(folder, "reminders.rem")
        calendar = os.path.join(folder, "calcurse")
        write_remind(items, reminders)
        write_calcurse(items, calendar)

        workloads = {
            "due on date": {
                "pinvara": [program, "--agenda", "--date", args.date, "--user-dir", folder],
                "remind": [peers["remind"], "-q", reminders, args.date],
                "calcurse": [peers["calcurse"], "-D", calendar, "--input-datefmt", "4", "-d", args.date],
            },
            "month view": {
                "pinvara": [program, "--month", args.month, "--user-dir", folder],
                "remind": [peers["remind"], "-q", "-c", reminders, MONTHS[month_number - 1], str(month_year)],
                "calcurse": [peers["calcurse"], "-D", calendar, "--input-datefmt", "4", "-Q", "--from",
                             month_first.isoformat(), "--to", month_last.isoformat()],
            },
        }
        for workload, argvs in workloads.items():
            names = ["pinvara", *present]
            commands = [argvs[name] for name in names]
            probes = [probe(argv, env, args.give_up_ms) for argv in commands]
            stopped = [count is None for _, count in probes]
            fast = [index for index, (took, _) in enumerate(probes) if took <= args.slow_ms]
            medians = [took for took, _ in probes]
            if fast:
                timed = [commands[index] for index in fast]
                if use_hyperfine:
                    found = medians_by_hyperfine(timed, env, args.runs, args.work, notes, f"{workload}, {size}")
                else:
                    found = medians_by_spawn(timed, env, args.runs)
                for index, median in zip(fast, found):
                    medians[index] = median
            for index, (took, _) in enumerate(probes):
                if index in fast:
                    continue
                if stopped[index]:
                    notes.append(f"{names[index]}, {workload}, {size}: stopped after {args.give_up_ms:.0f} ms")
                else:
                    medians[index] = statistics.median(run_once(commands[index], env) for _ in range(args.slow_runs))
                    notes.append(f"{names[index]}, {workload}, {size}: slow, median of {args.slow_runs} runs")
            row = f"{workload:<14}{size:>9}{('>' if stopped[0] else '') + f'{medians[0]:.1f}':>12}"
            for median, over in zip(medians[1:], stopped[1:]):
                ratio = ratio_text(medians[0], median, stopped[0], over)
                row += f"{('>' if over else '') + f'{median:.1f}':>14}{ratio:>10}"
            print(row, flush=True)
            lines = ", ".join(f"{name} {'-' if count is None else count}" for name, (_, count) in zip(names, probes))
            counts.append(f"{workload}, {size}: {lines}")
    print("ratio = pinvara ms / peer ms (below 1: Pinvara is faster)")
    print("lines printed:")
    for line in counts:
        print("  " + line)
    for line in notes:
        print("note: " + line)


if __name__ == "__main__":
    sys.exit(main())
