#!/usr/bin/env python3
"""Reads what scripts/bench.sh gathered from one run of the benchmarks and
prints one line per target of bench/targets.tsv: the figure, what it
measures, the target and whether it is met.

    bench_report.py TARGETS RESULTS PROGRAM...

RESULTS holds, for every PROGRAM run, PROGRAM.status (its exit status, or
"timeout") and PROGRAM.json (Google Benchmark's JSON output) or
PROGRAM.out (the printed output of a shell benchmark, whose figures are its
lines "figure NAME VALUE"). Programs without a target are reported as run,
crashed or timed out. The exit status is 1 when a target is missed, a
figure was not found or a program failed, else 0.
"""

import json
import math
import os
import re
import statistics
import sys

# The parts Google Benchmark appends to a case's name.
_SUFFIX = re.compile(
    r"/(iterations:\d+|repeats:\d+|min_time:[0-9.]+s?|min_warmup_time:[0-9.]+s?|real_time|manual_time|process_time"
    r"|threads:\d+)")
_TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def case_name(entry):
    return _SUFFIX.sub("", entry.get("run_name") or entry["name"])


def read_cases(path):
    """Each case's figures: its real time in seconds ("time") and its
    counters, the medians over the repetitions of the run."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    # A program may print before the JSON document; the document is the
    # last top-level object.
    start = text.find('{\n  "context"')
    data = json.loads(text[start if start >= 0 else 0:])
    runs, medians, errors = {}, {}, {}
    for entry in data.get("benchmarks", []):
        name = case_name(entry)
        if entry.get("error_occurred"):
            errors[name] = entry.get("error_message", "failed")
            continue
        figures = {}
        for key, value in entry.items():
            if isinstance(value, (int, float)) and not isinstance(value, bool):
                figures[key] = float(value)
        if "real_time" in entry:
            figures["time"] = float(entry["real_time"]) * _TIME_UNITS.get(entry.get("time_unit", "ns"), 1e-9)
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                medians[name] = figures
        else:
            runs.setdefault(name, []).append(figures)
    cases = {}
    for name, reps in runs.items():
        keys = set().union(*reps)
        cases[name] = {k: statistics.median([r[k] for r in reps if k in r]) for k in keys}
    cases.update(medians)
    return cases, errors


def read_figures(path):
    """A shell benchmark's figures, as one case named "-"."""
    figures = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[0] == "figure":
                try:
                    figures[parts[1]] = float(parts[2])
                except ValueError:
                    pass
    return {"-": figures}, {}


def term_value(term, case, cases):
    """A term of a figure: COUNTER or "time" of the row's case, or
    CASE:COUNTER of another case of the same program."""
    if ":" in term:
        case, term = term.rsplit(":", 1)
    figures = cases.get(case)
    if figures is None or term not in figures:
        return None
    return figures[term]


def figure_value(figure, case, cases):
    parts = figure.split(" / ")
    values = [term_value(p.strip(), case, cases) for p in parts]
    if any(v is None for v in values) or len(values) > 2:
        return None
    if len(values) == 1:
        return values[0]
    return values[0] / values[1] if values[1] else math.inf


def met(value, comparison, limit):
    return {"<=": value <= limit, "<": value < limit, ">=": value >= limit, ">": value > limit}[comparison]


def read_targets(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) < 6 or cells[3] not in ("<=", "<", ">=", ">"):
                sys.exit(f"{path}:{number}: expected program, case, figure, comparison, limit and label, tab-separated")
            try:
                limit = float(cells[4])
            except ValueError:
                sys.exit(f"{path}:{number}: the limit {cells[4]!r} is not a number")
            rows.append({"program": cells[0], "case": cells[1], "figure": cells[2], "cmp": cells[3],
                         "limit": limit, "label": cells[5]})
    return rows


def number(value):
    if value == 0 or not math.isfinite(value):
        return str(value)
    digits = max(0, 2 - int(math.floor(math.log10(abs(value)))))
    return f"{value:.{min(digits, 6)}f}"


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    rows, results, programs = read_targets(sys.argv[1]), sys.argv[2], sys.argv[3:]
    ok = True
    label_width = max([len(r["label"]) for r in rows] + [20])
    for program in programs:
        status_path = os.path.join(results, program + ".status")
        status = open(status_path).read().strip() if os.path.exists(status_path) else "not run"
        own = [r for r in rows if r["program"] == program]
        failure = None
        if status == "timeout":
            failure = "timed out"
        elif status in ("not run", "not built"):
            failure = status
        elif status != "0":
            failure = f"crashed (exit status {status})" if int(status) < 128 else f"crashed (signal {int(status) - 128})"
        cases, errors = {}, {}
        if failure is None:
            try:
                json_path = os.path.join(results, program + ".json")
                if program.endswith(".sh") or not os.path.exists(json_path):
                    # A shell benchmark, or a program of its own rounds:
                    # its figure lines.
                    cases, errors = read_figures(os.path.join(results, program + ".out"))
                else:
                    cases, errors = read_cases(os.path.join(results, program + ".json"))
            except (OSError, ValueError):
                # Not a benchmark program, or one that stopped before its
                # report: its targets are not found.
                ok = False
                print(f"{program}  gave no benchmark results")
                cases = {}
        if failure is not None:
            ok = False
            print(f"{program}  {failure}")
            continue
        for name, message in sorted(errors.items()):
            ok = False
            print(f"{program}  {name}  failed: {message}")
        if not own:
            print(f"{program}  ran, {len(cases)} cases, no target")
            continue
        for row in own:
            head = f"{row['label']:<{label_width}}"
            target = f"target {row['cmp']}{number(row['limit'])}"
            value = figure_value(row["figure"], row["case"], cases)
            if value is None:
                ok = False
                print(f"{head}  {'-':>9}  {row['figure']} of {row['case']}  {target}  not found")
                continue
            verdict = "met" if met(value, row["cmp"], row["limit"]) else "not met"
            ok = ok and verdict == "met"
            print(f"{head}  {number(value):>9}  {program}  {target}  {verdict}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
